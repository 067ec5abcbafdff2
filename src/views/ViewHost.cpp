#include "ViewHost.h"

#include "ContentViewModel.h"
#include "DisclosureAccessible.h"
#include "ImageProviders.h"
#include "ViewActions.h"
#include "WindowSettings.h"

#include "platform/MemoryTrim.h"
#include "store/NotificationStore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <QtGui/private/qfont_p.h> // QFontCache: no public call empties it

#include <array>

// Generated from the module's QML_ELEMENT declarations.
void qml_register_types_Pelorn_Views();

struct ViewHost::Private
{
    NotificationStore *store;
    ContentViewModel *contentViewModel;
    ViewActions *actions;
    WindowSettings *windowSettings;
    std::unique_ptr<QQmlEngine> engine;
    std::array<QQmlComponent *, 3> components{};
    QPointer<QObject> peerApprovals{};
    int liveContent = 0;
    int releaseDelayMs = -1; // negative: never
    QTimer releaseTimer{};
};

ViewHost::ViewHost(NotificationStore *store, ContentViewModel *contentViewModel,
                   ViewActions *actions, WindowSettings *windowSettings, QObject *parent)
    : QObject(parent)
    , d(new Private{store, contentViewModel, actions, windowSettings, nullptr})
{
    d->releaseTimer.setSingleShot(true);
    connect(&d->releaseTimer, &QTimer::timeout, this, &ViewHost::releaseEngine);
}

ViewHost::~ViewHost() = default;

void ViewHost::registerViews()
{
    static const bool registered = [] {
        qml_register_types_Pelorn_Views();
        installDisclosureAccessible();
        return true;
    }();
    Q_UNUSED(registered);
}

void ViewHost::prepareEngine(QQmlEngine *engine, ContentViewModel *contentViewModel)
{
    registerViews();
    // Fusion follows the desktop's palette, light or dark; an explicit choice still wins.
    if (QQuickStyle::name().isEmpty() && qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
    // The module's files live in the resources under /Pelorn/Views.
    engine->addImportPath(QStringLiteral("qrc:/"));
    engine->addImageProvider(QStringLiteral("pelorn-qr"), new QrImageProvider(contentViewModel));
    engine->addImageProvider(QStringLiteral("pelorn-icon"), new AppIconProvider);
}

QUrl ViewHost::contentUrl(Content content)
{
    switch (content) {
    case Content::panel:
        return QUrl(QStringLiteral("qrc:/Pelorn/Views/NotificationListView.qml"));
    case Content::floating:
        return QUrl(QStringLiteral("qrc:/Pelorn/Views/FloatingWindowContent.qml"));
    case Content::about:
        return QUrl(QStringLiteral("qrc:/Pelorn/Views/AboutView.qml"));
    }
    return {};
}

QQuickItem *ViewHost::createContent(Content content, QQuickWindow *window,
                                    const QVariantMap &initialProperties)
{
    if (!window)
        return nullptr;
    d->releaseTimer.stop();
    if (!d->engine) {
        d->engine = std::make_unique<QQmlEngine>();
        prepareEngine(d->engine.get(), d->contentViewModel);
    }

    QQmlComponent *&component = d->components[size_t(content)];
    if (!component)
        component = new QQmlComponent(d->engine.get(), contentUrl(content), this);
    if (component->isError()) {
        qInfo().noquote() << "Could not load the views:" << component->errorString().trimmed();
        return nullptr;
    }

    QVariantMap properties;
    if (content == Content::about) {
        properties.insert(QStringLiteral("actions"), QVariant::fromValue(d->actions));
        for (const char *key : {"version", "build"}) {
            const QString name = QString::fromLatin1(key);
            properties.insert(name, initialProperties.value(name).toString());
        }
    } else {
        properties.insert(QStringLiteral("store"), QVariant::fromValue<QObject *>(d->store));
        properties.insert(QStringLiteral("viewModel"), QVariant::fromValue(d->contentViewModel));
        properties.insert(QStringLiteral("actions"), QVariant::fromValue(d->actions));
        properties.insert(QStringLiteral("peerApprovals"),
                          QVariant::fromValue<QObject *>(d->peerApprovals.data()));
        if (content == Content::floating) {
            properties.insert(QStringLiteral("windowSettings"),
                              QVariant::fromValue(d->windowSettings));
        }
        for (const char *key : {"openGroupKey", "replyNotificationId"}) {
            const QString name = QString::fromLatin1(key);
            properties.insert(name, initialProperties.value(name).toString());
        }
    }

    // Lists make the rows out of sight (their cache) between frames, in the time the newest
    // window leaves idle, instead of all before the first frame. Without a controller the
    // engine makes them at once.
    d->engine->setIncubationController(window->incubationController());

    QObject *object = component->beginCreate(d->engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        delete object;
        qInfo().noquote() << "Could not create the views:" << component->errorString().trimmed();
        return nullptr;
    }
    component->setInitialProperties(item, properties);
    QQuickItem *parent = window->contentItem();
    item->setParentItem(parent);
    item->setParent(parent);
    // Fills the window and follows its size. The window's own size counts: its content item
    // learns it only once the window is shown.
    item->setSize(window->size());
    component->completeCreate();
    ++d->liveContent;
    connect(item, &QObject::destroyed, this, [this] {
        if (--d->liveContent == 0 && d->releaseDelayMs >= 0)
            d->releaseTimer.start(d->releaseDelayMs);
    });
    connect(window, &QWindow::widthChanged, item, [item](int width) { item->setWidth(width); });
    connect(window, &QWindow::heightChanged, item, [item](int height) {
        item->setHeight(height);
    });
    return item;
}

void ViewHost::setPeerApprovals(QObject *peerApprovals)
{
    d->peerApprovals = peerApprovals;
}

QQmlEngine *ViewHost::engine() const
{
    return d->engine.get();
}

void ViewHost::setReleaseWhenUnused(std::chrono::milliseconds delay)
{
    d->releaseDelayMs = delay.count() < 0 ? -1 : int(delay.count());
    if (d->releaseDelayMs < 0)
        d->releaseTimer.stop();
    else if (d->engine && d->liveContent == 0)
        d->releaseTimer.start(d->releaseDelayMs);
}

void ViewHost::releaseEngine()
{
    if (!d->engine || d->liveContent > 0)
        return;
    for (QQmlComponent *&component : d->components) {
        delete component;
        component = nullptr;
    }
    // What the views made that still waits for its deletion (rows a list let go of, a window
    // closed from its own views) goes with the engine, so that the trim below finds its
    // memory free.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    d->engine.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The fonts the views drew with (FreeType faces, glyph caches, HarfBuzz data) would stay
    // in Qt's font cache for the lifetime of Pelorn, about a megabyte. Qt empties it itself
    // when the system's fonts change: the fonts still in use (the menus') keep their engines,
    // the others are loaded again when next drawn.
    QFontCache::instance()->clear();
    // What only the views read stays mapped but need not stay in memory: Qt Quick and QML,
    // their plugins and the fonts they drew with. The next open reads back what it uses.
    MemoryTrim::releaseFilePages([](QStringView path) {
        return path.contains(u"/libQt6Qml") || path.contains(u"/libQt6Quick")
               || path.contains(u"/qt6/qml/") || path.contains(u"/fonts/");
    });
    // Last: the heap the views and the look at the mappings used goes back too.
    MemoryTrim::releaseIdleMemory();
    emit engineReleased();
}
