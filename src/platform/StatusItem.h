#pragma once

#include <QObject>
#include <QRect>

#include <optional>

class QIcon;
class QMenu;

// Pelorn's icon in the desktop's tray. The real one is a QSystemTrayIcon; tests use a fake.
class StatusItem : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setIcon(const QIcon &icon) = 0;
    virtual void setToolTip(const QString &text) = 0;
    // The menu of a secondary (right) click; the caller keeps it alive.
    virtual void setContextMenu(QMenu *menu) = 0;
    // Where the icon sits on screen, when the tray host tells (StatusNotifierItem hosts
    // never do).
    virtual std::optional<QRect> iconGeometry() const = 0;

signals:
    // A primary (left) click.
    void activated();
};
