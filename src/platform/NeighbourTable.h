#pragma once

#include <QHostAddress>
#include <QString>

#include <optional>

// The kernel's table of neighbours on the local links: which hardware (link-layer) address
// answers for an IP address. A device's IP can be handed to another device (DHCP reuse, a
// spoofer on the same network); its hardware address tells them apart where the system can
// see it. Devices behind a router and loopback have no entry.
class NeighbourTable
{
public:
    virtual ~NeighbourTable() = default;

    // The hardware address of `address` as lower-case hex pairs joined by ':', or nothing
    // when the table has no usable entry for it (none, still resolving, failed, all zeros).
    virtual std::optional<QString> linkLayerAddress(const QHostAddress &address) const = 0;
};

// Asks the kernel over rtnetlink (IPv4 and IPv6 alike). Each look-up is one short request to
// the kernel, answered at once; no network traffic.
class KernelNeighbourTable : public NeighbourTable
{
public:
    std::optional<QString> linkLayerAddress(const QHostAddress &address) const override;
};
