#pragma once

#include <QByteArrayList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>

// Plays sway's IPC socket: records the commands it is sent and answers each with success,
// or with failure for the first `refusals` (a window sway does not manage yet).
class FakeSwayIpc final : public QObject
{
public:
    explicit FakeSwayIpc(int refusals = 0)
        : m_refusals(refusals)
    {
        m_server.listen(m_dir.filePath("sway-ipc.sock"));
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *client = m_server.nextPendingConnection()) {
                connect(client, &QLocalSocket::readyRead, this, [this, client] { read(client); });
            }
        });
    }

    QString path() const { return m_server.fullServerName(); }
    QByteArrayList commands;
    // The answer to "get_workspaces".
    QByteArray workspaces = R"([{"num":1,"focused":true,"rect":{"x":0,"y":0,"width":1280,"height":770}}])";
    // Replaces the answers with this text (a compositor that says nonsense).
    QByteArray rawReply;

private:
    void read(QLocalSocket *client)
    {
        m_buffer.append(client->readAll());
        while (m_buffer.size() >= 14) {
            const quint32 length = qFromUnaligned<quint32>(m_buffer.constData() + 6);
            if (quint32(m_buffer.size()) < 14 + length)
                return;
            const quint32 type = qFromUnaligned<quint32>(m_buffer.constData() + 10);
            if (type == 0)
                commands.append(m_buffer.mid(14, length));
            m_buffer.remove(0, 14 + length);
            const QByteArray answer = !rawReply.isEmpty() ? rawReply
                                      : type == 1     ? workspaces
                                      : m_refusals-- > 0
                                          ? QByteArray(R"([{"success":false,"error":"No matching node."}])")
                                          : QByteArray(R"([{"success":true}])");
            QByteArray header("i3-ipc");
            char numbers[8];
            qToUnaligned<quint32>(quint32(answer.size()), numbers);
            qToUnaligned<quint32>(type, numbers + 4);
            header.append(numbers, 8);
            client->write(rawReply.isEmpty() ? header + answer : answer);
        }
    }

    QTemporaryDir m_dir;
    QLocalServer m_server;
    QByteArray m_buffer;
    int m_refusals;
};
