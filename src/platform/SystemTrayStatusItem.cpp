#include "SystemTrayStatusItem.h"

#include <QMenu>

SystemTrayStatusItem::SystemTrayStatusItem(QObject *parent)
    : StatusItem(parent)
{
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A right click shows the context menu by itself. A double click already
                // came as a click before it; toggling again would undo that.
                if (reason == QSystemTrayIcon::Trigger)
                    emit activated(m_icon.geometry().center());
                else if (reason == QSystemTrayIcon::MiddleClick)
                    emit secondaryActivated(m_icon.geometry().center());
            });
}

bool SystemTrayStatusItem::isAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayStatusItem::setIcon(const QIcon &icon)
{
    m_icon.setIcon(icon);
    // Shown once it has something to show.
    if (!m_icon.isVisible())
        m_icon.show();
}

void SystemTrayStatusItem::setToolTip(const QString &text)
{
    m_icon.setToolTip(text);
}

void SystemTrayStatusItem::setContextMenu(QMenu *menu)
{
    m_icon.setContextMenu(menu);
}

std::optional<QRect> SystemTrayStatusItem::iconGeometry() const
{
    const QRect geometry = m_icon.geometry();
    if (geometry.isEmpty())
        return std::nullopt;
    return geometry;
}
