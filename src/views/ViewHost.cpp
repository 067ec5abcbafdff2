#include "ViewHost.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

struct ViewHost::Private
{
    NotificationStore *store;
    ContentViewModel *contentViewModel;
    ViewActions *actions;
    WindowSettings *windowSettings;
    std::unique_ptr<QQmlEngine> engine;
};

ViewHost::ViewHost(NotificationStore *store, ContentViewModel *contentViewModel,
                   ViewActions *actions, WindowSettings *windowSettings, QObject *parent)
    : QObject(parent)
    , d(new Private{store, contentViewModel, actions, windowSettings, nullptr})
{
}

ViewHost::~ViewHost() = default;

QQuickItem *ViewHost::createContent(Content, QQuickWindow *window, const QVariantMap &)
{
    // The views module is not there yet: an empty item keeps the windows usable.
    if (!d->engine)
        d->engine = std::make_unique<QQmlEngine>();
    auto *item = new QQuickItem(window->contentItem());
    item->setSize(window->contentItem()->size());
    return item;
}

QQmlEngine *ViewHost::engine() const
{
    return d->engine.get();
}
