/*
 * Watches the rtnetlink link, IPv4 address and IPv6 address groups on a non-blocking netlink
 * socket, with a QSocketNotifier calling readAll() from the owning thread's event loop. start()
 * does nothing more once running and returns false when the socket cannot be made or bound; stop()
 * undoes it and also runs from the destructor. readAll() drains everything queued and emits
 * changed() at most once per wake-up.
 */
#include "AddressChangeMonitor.h"

#include <QSocketNotifier>

#include <cerrno>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

AddressChangeMonitor::AddressChangeMonitor(QObject *parent)
    : QObject(parent)
{}

AddressChangeMonitor::~AddressChangeMonitor()
{
    stop();
}

bool AddressChangeMonitor::start()
{
    if (m_fd >= 0)
        return true;
    // Non-blocking, so the drain loop below ends on EAGAIN instead of waiting.
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0)
        return false;
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) < 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &AddressChangeMonitor::readAll);
    return true;
}

void AddressChangeMonitor::stop()
{
    // The notifier goes before the descriptor is closed.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void AddressChangeMonitor::readAll()
{
    // Only that something changed matters, not what: the messages are drained unread.
    bool any = false;
    char buffer[8192];
    for (;;) {
        const ssize_t length = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (length > 0) {
            any = true;
            continue;
        }
        if (length < 0 && errno == EINTR)
            continue;
        // ENOBUFS: the kernel dropped some; that is a change too.
        if (length < 0 && errno == ENOBUFS) {
            any = true;
            continue;
        }
        // Reached on end of stream, EAGAIN or any other error.
        break;
    }
    if (any)
        emit changed();
}
