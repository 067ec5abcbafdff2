#pragma once

#include "platform/StatusItem.h"

#include <QIcon>
#include <QList>

#include <functional>

// A tray icon that keeps what it was given; `click()` plays the user's left click.
class FakeStatusItem final : public StatusItem
{
    Q_OBJECT

public:
    QIcon icon;
    int iconUpdates = 0;
    QString toolTip;
    QMenu *menu = nullptr;
    std::optional<QRect> geometry;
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

    void click() { emit activated(); }
};
