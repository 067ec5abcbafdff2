#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// Publishes one DNS-SD service; lives on the thread that created it.
class ServiceAnnouncer
{
public:
    virtual ~ServiceAnnouncer() = default;

    using TxtRecord = QList<QPair<QString, QByteArray>>;

    virtual void publish(const QString &name, const QString &type, quint16 port,
                         const TxtRecord &txt) = 0;
    virtual void withdraw() = 0;
};

// The computer's user-visible name: the pretty host name where one is set, else the host
// name, else empty.
QString computerDisplayName();
