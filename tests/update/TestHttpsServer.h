#pragma once

#include <QByteArray>
#include <QList>
#include <QSslConfiguration>
#include <QSslServer>
#include <QUrl>

// A one-answer-per-connection HTTPS server on 127.0.0.1 that serves a fixed reply and records
// the requests it received.
class TestHttpsServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray requestLine;
        QByteArray head; // request line and header lines as received
    };

    explicit TestHttpsServer(const QSslConfiguration &configuration, QObject *parent = nullptr);

    bool listen();
    QUrl baseUrl() const;

    void setReply(int status, const QByteArray &contentType, const QByteArray &body);
    // Accept connections but never answer.
    void setSilent(bool silent) { m_silent = silent; }

    const QList<Request> &requests() const { return m_requests; }

private:
    void serve(QSslSocket *socket);

    QSslServer m_server;
    QList<Request> m_requests;
    QByteArray m_reply;
    bool m_silent = false;
};
