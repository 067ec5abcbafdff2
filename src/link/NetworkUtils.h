#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include <sys/socket.h>

namespace NetworkUtils {

// One entry of the system's interface list; an interface appears once per address.
struct InterfaceAddress
{
    QByteArray name;                         // empty when the entry has none
    unsigned int flags = 0;                  // IFF_UP, IFF_RUNNING, IFF_LOOPBACK, ...
    std::optional<sockaddr_storage> address; // absent when the entry has none
};

// This computer's address on the local network as numeric text: the first IPv4 address, in the
// system's order, of an interface that is up and running and not the loopback. Nothing when
// there is none.
std::optional<QString> getLocalIPAddress();

// The same choice made from a given interface list.
std::optional<QString> getLocalIPAddress(const QList<InterfaceAddress> &interfaces);

} // namespace NetworkUtils
