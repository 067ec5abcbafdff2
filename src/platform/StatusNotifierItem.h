#pragma once

#include "StatusItem.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QIcon>
#include <QList>
#include <QPointer>

#include <memory>

class DBusMenuExporter;
class QDBusServiceWatcher;

// One image of an icon as StatusNotifierItem sends it: width, height and ARGB32 pixels in
// network byte order, (iiay).
struct SniIconPixmap
{
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
Q_DECLARE_METATYPE(SniIconPixmap)
using SniIconPixmapList = QList<SniIconPixmap>;
Q_DECLARE_METATYPE(SniIconPixmapList)

// The tooltip: icon name, icon images, title and description, (sa(iiay)ss).
struct SniToolTip
{
    QString iconName;
    SniIconPixmapList iconPixmaps;
    QString title;
    QString description;
};
Q_DECLARE_METATYPE(SniToolTip)

QDBusArgument &operator<<(QDBusArgument &argument, const SniIconPixmap &pixmap);
const QDBusArgument &operator>>(const QDBusArgument &argument, SniIconPixmap &pixmap);
QDBusArgument &operator<<(QDBusArgument &argument, const SniToolTip &toolTip);
const QDBusArgument &operator>>(const QDBusArgument &argument, SniToolTip &toolTip);

// Pelorn's own org.kde.StatusNotifierItem with its menu as com.canonical.dbusmenu. Unlike
// QSystemTrayIcon it hands on what the host tells: where the click was (Activate,
// SecondaryActivate and ContextMenu carry screen coordinates) and that the host wants the
// application to show the menu itself (ContextMenu, from hosts that draw no dbusmenu such as
// swaybar). It registers with the StatusNotifierWatcher whenever one is on the bus, also one
// that appears later, and reports whether one is there.
class StatusNotifierItem final : public StatusItem
{
    Q_OBJECT

public:
    static inline const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
    static inline const QString itemPath = QStringLiteral("/StatusNotifierItem");
    static inline const QString menuPath = QStringLiteral("/MenuBar");

    // `id` names the item to hosts (the application's id, e.g. "pelorn"); `title` is shown
    // where hosts show a name.
    StatusNotifierItem(const QDBusConnection &bus, const QString &id, const QString &title,
                       QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    // Whether the item could be put on the bus at all.
    bool isValid() const { return m_valid; }
    // The bus name the item goes by.
    QString serviceName() const { return m_serviceName; }

    void setIcon(const QIcon &icon) override;
    void setToolTip(const QString &text) override;
    void setContextMenu(QMenu *menu) override;
    std::optional<QRect> iconGeometry() const override { return std::nullopt; }
    bool isShown() const override { return m_watcherPresent; }

    // The item's properties, as the adaptor reads them.
    SniIconPixmapList iconPixmaps() const { return m_pixmaps; }
    SniToolTip toolTip() const;
    QString id() const { return m_id; }
    QString title() const { return m_title; }
    QDBusConnection bus() const { return m_bus; }

    // What the host asks, as the adaptor forwards it.
    void hostActivated(int x, int y);
    void hostSecondaryActivated(int x, int y);
    void hostContextMenu(int x, int y);
    void hostScrolled(int delta, const QString &orientation);

signals:
    // Relayed to the bus by the adaptor.
    void NewIcon();
    void NewToolTip();
    void NewTitle();
    void NewStatus(const QString &status);

private:
    void onWatcherRegistered();
    void onWatcherUnregistered();
    void registerWithWatcher();

    QDBusConnection m_bus;
    QString m_id;
    QString m_title;
    QString m_serviceName;
    bool m_valid = false;
    bool m_watcherPresent = false;
    SniIconPixmapList m_pixmaps;
    QString m_toolTip;
    std::unique_ptr<DBusMenuExporter> m_menuExporter;
    QDBusServiceWatcher *m_watcher = nullptr;
};
