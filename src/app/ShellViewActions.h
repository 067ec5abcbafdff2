/*
 * Declares the ViewActions implementation that the views call into. Every override forwards to
 * AppDelegate, and executeAction first resolves its ids against the notification store. Only a
 * reference to the shell is kept, so it must outlive this object.
 */
#pragma once

#include "views/ViewActions.h"

class AppDelegate;

// What the views' buttons do: each call goes to the application shell's handler.
class ShellViewActions final : public ViewActions
{
    Q_OBJECT

public:
    explicit ShellViewActions(AppDelegate &app, QObject *parent = nullptr);

    void dismiss(const QString &notificationId) override;
    void togglePin(const QString &notificationId) override;
    void executeAction(const QString &notificationId, const QString &actionId,
                       const QString &replyText) override;
    void clearAll() override;
    void clearApp(const QString &groupKey) override;
    void findPhone() override;
    void stopFindPhone() override;
    void acceptCall() override;
    void rejectCall() override;
    void dismissMissedCall() override;
    void detach() override;
    void dockBack() override;
    void showReferral() override;
    void quit() override;
    void openUrl(const QString &url) override;
    void showInFileManager(const QString &path) override;
    void openFolder(const QString &path) override;

private:
    // Not owned, and never reseated: every call reaches the same shell.
    AppDelegate &m_app;
};
