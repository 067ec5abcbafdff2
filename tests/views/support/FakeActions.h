/*
 * A test double for ViewActions that turns each overridden action into a text entry in a list,
 * which QML reads through the calls property. Tests use calls to check which actions the views
 * invoked, and clear to reset it. Every override goes through record, which emits callsChanged so
 * QML bindings refresh.
 */
#pragma once

#include "views/ViewActions.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Records every call the views make, one readable line each: "dismiss(n1)",
// "executeAction(n1,reply,hello)" (a null reply text reads "null").
class FakeActions : public ViewActions
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)

public:
    using ViewActions::ViewActions;

    // Returns the list by value, so callers hold a snapshot that later calls to record do not
    // change.
    QStringList calls() const { return m_calls; }
    Q_INVOKABLE void clear();

    void dismiss(const QString &notificationId) override { record("dismiss", {notificationId}); }
    void togglePin(const QString &notificationId) override
    {
        record("togglePin", {notificationId});
    }
    void executeAction(const QString &notificationId, const QString &actionId,
                       const QString &replyText) override
    {
        // Null and empty reply text stay distinguishable: null becomes the word null, while an
        // empty string leaves a trailing comma, as in executeAction(n1,reply,).
        record("executeAction", {notificationId, actionId,
                                 replyText.isNull() ? QStringLiteral("null") : replyText});
    }
    void clearAll() override { record("clearAll"); }
    void clearApp(const QString &groupKey) override { record("clearApp", {groupKey}); }
    void findPhone() override { record("findPhone"); }
    void stopFindPhone() override { record("stopFindPhone"); }
    void acceptCall() override { record("acceptCall"); }
    void rejectCall() override { record("rejectCall"); }
    void dismissMissedCall() override { record("dismissMissedCall"); }
    void detach() override { record("detach"); }
    void dockBack() override { record("dockBack"); }
    void showReferral() override { record("showReferral"); }
    void quit() override { record("quit"); }
    void openUrl(const QString &url) override { record("openUrl", {url}); }
    void showInFileManager(const QString &path) override { record("showInFileManager", {path}); }
    void openFolder(const QString &path) override { record("openFolder", {path}); }

signals:
    void callsChanged();

private:
    // With no arguments the entry is just the name with empty parentheses, such as clearAll().
    void record(const char *name, const QStringList &arguments = {});

    QStringList m_calls;
};
