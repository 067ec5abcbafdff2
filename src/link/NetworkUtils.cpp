/*
 * Finds this computer's IPv4 address on the local network as numeric text. The system form reads
 * the interface list with getifaddrs and copies each entry into an InterfaceAddress, so the list
 * outlives freeifaddrs. It then hands that list to the list form, which returns the first entry
 * that qualifies.
 */
#include "NetworkUtils.h"

#include <cstring>
#include <memory>

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>

namespace NetworkUtils {

namespace {

// Copies only as many bytes as the family's own sockaddr type holds, so a shorter structure is
// never read past its end; the rest of the storage stays zeroed.
sockaddr_storage copyAddress(const sockaddr *address)
{
    sockaddr_storage copy{};
    switch (address->sa_family) {
    case AF_INET:
        std::memcpy(&copy, address, sizeof(sockaddr_in));
        break;
    case AF_INET6:
        std::memcpy(&copy, address, sizeof(sockaddr_in6));
        break;
    default:
        // Other families (link layer, ...) are only ever told apart by their family.
        copy.ss_family = address->sa_family;
        break;
    }
    return copy;
}

} // namespace

std::optional<QString> getLocalIPAddress()
{
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0)
        return std::nullopt;
    // Frees the list on every return, once the entries have been copied out.
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owner(list, &::freeifaddrs);

    QList<InterfaceAddress> interfaces;
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        InterfaceAddress item;
        if (entry->ifa_name)
            item.name = QByteArray(entry->ifa_name);
        item.flags = entry->ifa_flags;
        if (entry->ifa_addr)
            item.address = copyAddress(entry->ifa_addr);
        interfaces.append(item);
    }
    return getLocalIPAddress(interfaces);
}

std::optional<QString> getLocalIPAddress(const QList<InterfaceAddress> &interfaces)
{
    // Both flags must be set: an interface that is up but not running is skipped.
    constexpr unsigned int upAndRunning = IFF_UP | IFF_RUNNING;
    for (const InterfaceAddress &entry : interfaces) {
        if (entry.name.isEmpty() || !entry.address)
            continue;
        if (entry.address->ss_family != AF_INET)
            continue;
        // Linux names the loopback "lo", but the flag is what makes it one.
        if (entry.flags & IFF_LOOPBACK)
            continue;
        if ((entry.flags & upAndRunning) != upAndRunning)
            continue;
        char host[NI_MAXHOST] = {};
        // The length of sockaddr_in fits because only AF_INET entries get this far; NI_NUMERICHOST
        // gives dotted text without a name lookup.
        const int failed = ::getnameinfo(reinterpret_cast<const sockaddr *>(&*entry.address),
                                         sizeof(sockaddr_in), host, sizeof host, nullptr, 0,
                                         NI_NUMERICHOST);
        // An entry that cannot be formatted is skipped, and the search goes on.
        if (failed)
            continue;
        return QString::fromLatin1(host);
    }
    return std::nullopt;
}

} // namespace NetworkUtils
