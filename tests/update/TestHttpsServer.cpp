/*
 * Serves one fixed HTTPS reply per connection for tests. Each accepted TLS socket collects bytes
 * until the request head ends, records the request, then writes the prepared reply and
 * disconnects, unless the server is silent. setReply builds the whole HTTP response once, so every
 * later connection gets the same bytes.
 */
#include "TestHttpsServer.h"

#include <QSslSocket>

TestHttpsServer::TestHttpsServer(const QSslConfiguration &configuration, QObject *parent)
    : QObject(parent)
{
    m_server.setSslConfiguration(configuration);
    // Each pending socket is served; a QSslServer hands out QSslSocket objects.
    connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(qobject_cast<QSslSocket *>(socket));
    });
    // Until a test sets its own reply, each connection gets a 200 with an empty JSON object.
    setReply(200, "application/json", "{}");
}

bool TestHttpsServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl TestHttpsServer::baseUrl() const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()));
}

void TestHttpsServer::setReply(int status, const QByteArray &contentType, const QByteArray &body)
{
    m_reply = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n"
              "Content-Type: " + contentType + "\r\n"
              "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
              "Connection: close\r\n\r\n" + body;
}

void TestHttpsServer::serve(QSslSocket *socket)
{
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // The buffer lives on the heap and is deleted with the socket, so partial reads add up across
    // readyRead calls.
    auto *received = new QByteArray;
    connect(socket, &QObject::destroyed, this, [received] { delete received; });
    connect(socket, &QSslSocket::readyRead, this, [this, socket, received] {
        received->append(socket->readAll());
        // A GET has no body: the request is complete at the blank line after the headers.
        const qsizetype end = received->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = received->left(end);
        received->clear();
        // The first line of the head is the request line.
        m_requests.append({head.left(head.indexOf("\r\n")), head});
        if (m_silent)
            return;
        socket->write(m_reply);
        socket->disconnectFromHost();
    });
}
