#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Everything the views ask of the application shell. The views never talk to the phone or
// to the windows themselves: each button ends in one of these calls. The shell implements
// it; the view tests record the calls with a fake.
//
// A call names notifications and actions by id; the shell looks them up in the store, so a
// row that went away in the meantime does nothing.
class ViewActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application shell implements the actions")

public:
    using QObject::QObject;

    // One notification: dismiss it on the phone, pin or unpin it.
    Q_INVOKABLE virtual void dismiss(const QString &notificationId) = 0;
    Q_INVOKABLE virtual void togglePin(const QString &notificationId) = 0;
    // Runs an action button of a notification; a null `replyText` means no reply.
    Q_INVOKABLE virtual void executeAction(const QString &notificationId,
                                           const QString &actionId,
                                           const QString &replyText) = 0;
    Q_INVOKABLE virtual void clearAll() = 0;
    // Clears one app's group; `groupKey` is the group's key (the app's package).
    Q_INVOKABLE virtual void clearApp(const QString &groupKey) = 0;

    Q_INVOKABLE virtual void findPhone() = 0;
    Q_INVOKABLE virtual void stopFindPhone() = 0;
    Q_INVOKABLE virtual void acceptCall() = 0;
    Q_INVOKABLE virtual void rejectCall() = 0;
    Q_INVOKABLE virtual void dismissMissedCall() = 0;

    // The windows: the panel's content detaches, the floating content docks back.
    Q_INVOKABLE virtual void detach() = 0;
    Q_INVOKABLE virtual void dockBack() = 0;
    // The footer's other buttons.
    Q_INVOKABLE virtual void showReferral() = 0;
    Q_INVOKABLE virtual void quit() = 0;

    // Desktop services. An address opens in its handler (browser, mail client); a file is
    // shown selected in the file manager, a folder opened in it.
    Q_INVOKABLE virtual void openUrl(const QString &url) = 0;
    Q_INVOKABLE virtual void showInFileManager(const QString &path) = 0;
    Q_INVOKABLE virtual void openFolder(const QString &path) = 0;
};
