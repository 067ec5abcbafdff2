#pragma once

// What the panel's benchmarks share: a typical list in the store, and opening the panel up to
// its first frame.

#include "app/AppDelegate.h"
#include "store/NotificationStore.h"
#include "store/PhoneNotification.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTimer>

// Twenty notifications of four apps, each text long enough to take two lines.
inline void addTypicalNotifications(NotificationStore &store)
{
    for (int i = 0; i < 20; ++i) {
        PhoneNotification n;
        n.id = QString::number(i);
        n.appName = QStringLiteral("Chat");
        n.appPackage = QStringLiteral("com.app%1").arg(i % 4);
        n.title = QStringLiteral("Someone");
        n.text = QStringLiteral(
            "A message that is long enough to wrap onto a second line in the panel");
        store.addNotification(n);
    }
}

// Milliseconds from showPanel() to the panel's first frame on screen.
inline double openPanelToFirstFrame(AppDelegate &app)
{
    QElapsedTimer clock;
    clock.start();
    app.showPanel();
    QQuickWindow *panel = app.menuPanel();
    QEventLoop loop;
    QObject::connect(panel, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    return double(clock.nsecsElapsed()) / 1e6;
}
