#pragma once

#include "StatusItem.h"

#include <QSystemTrayIcon>

// The tray icon through QSystemTrayIcon, for XEmbed trays (no StatusNotifierWatcher on the
// bus).
class SystemTrayStatusItem final : public StatusItem
{
    Q_OBJECT

public:
    explicit SystemTrayStatusItem(QObject *parent = nullptr);

    // Whether the desktop shows tray icons at all.
    static bool isAvailable();

    void setIcon(const QIcon &icon) override;
    void setToolTip(const QString &text) override;
    void setContextMenu(QMenu *menu) override;
    std::optional<QRect> iconGeometry() const override;
    bool isShown() const override { return true; }

private:
    QSystemTrayIcon m_icon;
};
