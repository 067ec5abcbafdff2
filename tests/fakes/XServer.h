#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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
    // This process's environment pointed at the server: its display, Qt on xcb with the
    // software scene graph, no Wayland.
    QProcessEnvironment environment() const;

    // A test that needs an X server of its own starts one, then runs itself again on it:
    // runs this program again in `env` with `stageVariable` set to "inside" and `arguments`,
    // its output forwarded. Its exit code, or 1 when it crashed.
    static int runInside(QProcessEnvironment env, const char *stageVariable,
                         const QStringList &arguments);

private:
    QProcess m_process;
    QString m_display;
    QString m_error;
};
