#pragma once

#include "StatusItem.h"

#include <QDBusConnection>
#include <QIcon>
#include <QPointer>

#include <functional>
#include <memory>

class StatusNotifierItem;
class SystemTrayStatusItem;

// The tray icon on whatever tray the desktop has: Pelorn's StatusNotifierItem while a
// StatusNotifierWatcher is on the session bus (also one that comes later), else an XEmbed
// tray icon where an XEmbed tray exists (also one that comes later, on X11). It keeps the icon, tooltip and menu and hands them
// to whichever is in use.
class DesktopStatusItem final : public StatusItem
{
    Q_OBJECT

public:
    // `xembedAvailable` says whether an XEmbed tray is there (QSystemTrayIcon's check by
    // default; tests without one pass a function that says no).
    explicit DesktopStatusItem(const QDBusConnection &bus,
                               std::function<bool()> xembedAvailable = {},
                               QObject *parent = nullptr);
    ~DesktopStatusItem() override;

    void setIcon(const QIcon &icon) override;
    void setToolTip(const QString &text) override;
    void setContextMenu(QMenu *menu) override;
    std::optional<QRect> iconGeometry() const override;
    bool isShown() const override;

    // The StatusNotifierItem's bus name; empty when it could not be put on the bus.
    QString serviceName() const;

private slots:
    // An XEmbed tray came or went (its manager window changed).
    void onXEmbedTrayChanged();

private:
    void useXEmbedIfNeeded();
    void updateShown();
    void forward(StatusItem *item);

    std::unique_ptr<StatusNotifierItem> m_sni;
    std::unique_ptr<SystemTrayStatusItem> m_xembed;
    std::function<bool()> m_xembedAvailable;
    QIcon m_icon;
    QString m_toolTip;
    QPointer<QMenu> m_menu;
    bool m_shown = false;
};
