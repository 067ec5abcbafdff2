/*
 * Finds the hardware address that answers for an IP address by asking the kernel for its whole
 * neighbour table over an rtnetlink socket and scanning every entry. linkLayerAddress turns an
 * IPv4-mapped IPv6 address into plain IPv4 and builds the destination bytes the kernel reports. It
 * sends one dump request for that address family, then reads batches of replies until the end
 * marker, an error message, a timeout or a closed socket. NetlinkSocket owns the descriptor for
 * one look-up, and hexPairs formats the address that matched.
 */
#include "NeighbourTable.h"

#include <QByteArray>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <net/if.h>

#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Owns one rtnetlink socket and closes it on destruction; copying is deleted so the descriptor is
// closed once. fd() is negative when socket() failed, and the caller checks it.
class NetlinkSocket
{
public:
    NetlinkSocket()
        : m_fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE))
    {}
    ~NetlinkSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    NetlinkSocket(const NetlinkSocket &) = delete;
    NetlinkSocket &operator=(const NetlinkSocket &) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Two-digit lower-case hex joined by ':', e.g. bytes 0a 1b become "0a:1b". An all-zero address, or
// a length of 0, gives an empty string, which the caller reads as no address.
QString hexPairs(const unsigned char *bytes, int length)
{
    QString text;
    bool allZero = true;
    for (int i = 0; i < length; ++i) {
        if (i > 0)
            text += QLatin1Char(':');
        text += QString::number(bytes[i], 16).rightJustified(2, QLatin1Char('0'));
        allZero = allZero && bytes[i] == 0;
    }
    return allZero ? QString() : text;
}

// States in which the entry names the device that answered recently or was set by hand.
constexpr unsigned usableStates =
    NUD_REACHABLE | NUD_STALE | NUD_DELAY | NUD_PROBE | NUD_PERMANENT | NUD_NOARP;

} // namespace

std::optional<QString> KernelNeighbourTable::linkLayerAddress(const QHostAddress &address) const
{
    QHostAddress wanted = address;
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped)
        wanted = QHostAddress(ipv4);
    if (wanted.isLoopback() || wanted.isNull())
        return std::nullopt;

    unsigned char family = 0;
    QByteArray wantedBytes;
    if (wanted.protocol() == QAbstractSocket::IPv4Protocol) {
        family = AF_INET;
        const quint32 be = qToBigEndian(wanted.toIPv4Address());
        wantedBytes = QByteArray(reinterpret_cast<const char *>(&be), sizeof be);
    } else {
        family = AF_INET6;
        const Q_IPV6ADDR ipv6 = wanted.toIPv6Address();
        wantedBytes = QByteArray(reinterpret_cast<const char *>(ipv6.c), 16);
    }

    // A link-local address means something only on its own link.
    int interfaceIndex = 0;
    if (!wanted.scopeId().isEmpty())
        interfaceIndex = int(::if_nametoindex(wanted.scopeId().toLocal8Bit().constData()));

    NetlinkSocket socket;
    if (socket.fd() < 0)
        return std::nullopt;
    // A receive that never ends would hold the caller: the kernel answers at once or not at all.
    timeval timeout{0, 200 * 1000};
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);

    // The header is followed directly by the ndmsg, as nlmsg_len says. NLM_F_DUMP asks for every
    // entry, and only ndm_family narrows the dump; all other fields stay zeroed.
    struct
    {
        nlmsghdr header;
        ndmsg message;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ndmsg));
    request.header.nlmsg_type = RTM_GETNEIGH;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = 1;
    request.message.ndm_family = family;
    // A zeroed sockaddr_nl has nl_pid 0, which addresses the kernel.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(socket.fd(), &request, request.header.nlmsg_len, 0,
                 reinterpret_cast<const sockaddr *>(&kernel), sizeof kernel)
        < 0)
        return std::nullopt;

    std::optional<QString> found;
    // Aligned so the header casts below are valid. A dump can span several recv calls, each
    // carrying a batch of messages.
    alignas(nlmsghdr) char buffer[32 * 1024];
    for (;;) {
        const ssize_t length = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        // A signal restarts the receive. A timeout, another error or 0 ends the look-up with
        // whatever has been found.
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            return found;
        int remaining = int(length);
        for (auto *header = reinterpret_cast<nlmsghdr *>(buffer); NLMSG_OK(header, remaining);
             header = NLMSG_NEXT(header, remaining)) {
            if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR)
                return found;
            // The first matching entry wins. Later entries are skipped, but reading goes on until
            // the end marker.
            if (header->nlmsg_type != RTM_NEWNEIGH || found)
                continue;
            const auto *entry = static_cast<const ndmsg *>(NLMSG_DATA(header));
            if (entry->ndm_family != family || !(entry->ndm_state & usableStates)
                || (interfaceIndex != 0 && entry->ndm_ifindex != interfaceIndex))
                continue;
            // Walks the attributes that follow the entry's fixed part. Only the destination and
            // the link-layer address are kept.
            int attributesLength = int(RTM_PAYLOAD(header));
            QByteArray destination;
            QString linkLayer;
            for (auto *attribute = reinterpret_cast<rtattr *>(RTM_RTA(entry));
                 RTA_OK(attribute, attributesLength);
                 attribute = RTA_NEXT(attribute, attributesLength)) {
                const auto *data = static_cast<const unsigned char *>(RTA_DATA(attribute));
                const int size = int(RTA_PAYLOAD(attribute));
                if (attribute->rta_type == NDA_DST)
                    destination = QByteArray(reinterpret_cast<const char *>(data), size);
                else if (attribute->rta_type == NDA_LLADDR && size > 0 && size <= 32)
                    linkLayer = hexPairs(data, size);
            }
            // Comparing whole byte arrays also tells a 4-byte IPv4 address from a 16-byte IPv6
            // one. An empty linkLayer (none given, or all zeros) never matches.
            if (destination == wantedBytes && !linkLayer.isEmpty())
                found = linkLayer;
        }
    }
}
