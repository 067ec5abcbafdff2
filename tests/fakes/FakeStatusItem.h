#pragma once

#include "platform/StatusItem.h"

#include <QIcon>
#include <QList>

#include <functional>

// A tray icon that keeps what it was given; `click()` plays the user's left click, and
// `setShown()` a tray host that appears or goes away.
class FakeStatusItem final : public StatusItem
{
    Q_OBJECT

public:
    QIcon icon;
    int iconUpdates = 0;
    QString toolTip;
    QMenu *menu = nullptr;
    std::optional<QRect> geometry;
    bool shown = true;
    std::function<void()> onSetIcon;

    void setIcon(const QIcon &newIcon) override
    {
        icon = newIcon;
        ++iconUpdates;
        if (onSetIcon)
            onSetIcon();
    }
    void setToolTip(const QString &text) override { toolTip = text; }
    void setContextMenu(QMenu *newMenu) override { menu = newMenu; }
    std::optional<QRect> iconGeometry() const override { return geometry; }
    bool isShown() const override { return shown; }

    // Where the host says the click was; a null point when it says nothing.
    void click(const QPoint &position = {}) { emit activated(position); }
    void setShown(bool now)
    {
        if (now == shown)
            return;
        shown = now;
        emit shownChanged(now);
    }
};
