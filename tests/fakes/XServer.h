#pragma once

#include <QProcess>
#include <QString>

// An X server (Xvfb) of the test's own, for as long as the object lives; it ends with the
// test process too, however that ends.
class XServer
{
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // ":N", or empty when it did not start (error() says why).
    QString display() const { return m_display; }
    QString error() const { return m_error; }

private:
    QProcess m_process;
    QString m_display;
    QString m_error;
};
