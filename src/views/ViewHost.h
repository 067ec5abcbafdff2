#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <memory>

class ContentViewModel;
class NotificationStore;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class ViewActions;
class WindowSettings;

// Puts Pelorn's views into windows the shell makes. One engine serves every window, so the
// first window pays for loading the views and later ones are quick.
//
// The shell owns the windows (their flags, placement, showing and closing); this class only
// builds a fresh content item inside a given window, filling it and resizing with it.
class ViewHost : public QObject
{
    Q_OBJECT

public:
    enum class Content {
        panel,    // the panel under the tray icon
        floating, // the detached floating window
        about,    // the About window; takes "version" and "build"
    };

    // All four must outlive the host. `contentViewModel` may be null (no pairing screen).
    ViewHost(NotificationStore *store, ContentViewModel *contentViewModel, ViewActions *actions,
             WindowSettings *windowSettings, QObject *parent = nullptr);
    ~ViewHost() override;

    // Builds new content inside `window` and returns its root item (owned by the window's
    // content item), or null after a log line when the views cannot be loaded.
    // Initial properties the panel and floating content take:
    //   "openGroupKey" (text): that group starts open;
    //   "replyNotificationId" (text): that row starts with its reply field open and focused.
    QQuickItem *createContent(Content content, QQuickWindow *window,
                              const QVariantMap &initialProperties = {});

    // Created on the first createContent(); null again once released.
    QQmlEngine *engine() const;

    // When `delay` has passed since the last content of this host went, the engine and the
    // views it loaded go too, and the heap they used is handed back to the system: a tray
    // application spends most of its life with no window open. The next createContent()
    // loads them again. Negative (the default): the engine stays for the host's lifetime.
    void setReleaseWhenUnused(std::chrono::milliseconds delay);

signals:
    // The engine went (see setReleaseWhenUnused()).
    void engineReleased();

public:

    // The devices waiting to be let in (a PeerApprovals). The panel and the floating content
    // show their requests, and the panel tells it while the pairing screen is on screen.
    // Takes effect for content created afterwards.
    void setPeerApprovals(QObject *peerApprovals);

    // What an engine needs for the views: their types, their import path and the image
    // providers (QR code of `contentViewModel`, which may be null; the application icon).
    // Tests and tools that host the views in an engine of their own call it.
    static void prepareEngine(QQmlEngine *engine, ContentViewModel *contentViewModel);
    // Registers the views' QML types; done once per process, safe to repeat.
    static void registerViews();
    static QUrl contentUrl(Content content);

private:
    void releaseEngine();

    struct Private;
    std::unique_ptr<Private> d;
};
