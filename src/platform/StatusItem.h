#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <optional>

class QIcon;
class QMenu;

// Pelorn's icon in the desktop's tray: its own StatusNotifierItem where a tray host is on the
// session bus, QSystemTrayIcon (XEmbed) otherwise; tests use a fake.
class StatusItem : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setIcon(const QIcon &icon) = 0;
    virtual void setToolTip(const QString &text) = 0;
    // The menu of a secondary (right) click; the caller keeps it alive. Hosts that draw
    // menus themselves get it over the bus; the others ask for it (contextMenuRequested).
    virtual void setContextMenu(QMenu *menu) = 0;
    // Where the icon sits on screen, when the tray tells (XEmbed trays do; StatusNotifierItem
    // hosts only pass the position of a click).
    virtual std::optional<QRect> iconGeometry() const = 0;
    // Whether a tray host shows the icon now.
    virtual bool isShown() const = 0;

signals:
    // A primary (left) click; `position` is where the host says it was in screen
    // coordinates, a null point when it says nothing. Hosts also pass 0,0 or positions
    // relative to their bar: the receiver judges.
    void activated(const QPoint &position);
    // A middle click.
    void secondaryActivated(const QPoint &position);
    // The host wants the application to show the menu itself (hosts that draw no menus).
    void contextMenuRequested(const QPoint &position);
    // The mouse wheel over the icon.
    void scrolled(int delta, Qt::Orientation orientation);
    // A tray host appeared or went away.
    void shownChanged(bool shown);
};
