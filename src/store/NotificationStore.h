#pragma once

#include "NotificationGroup.h"
#include "PhoneNotification.h"
#include "PhoneTransport.h"
#include "ReceivedScreenshot.h"
#include "StoreState.h"

#include "platform/MainThread.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <chrono>
#include <optional>

class Preferences;
class QTimer;

// The one model of everything the phone has told us and of the user's list choices.
//
// Confined to the thread it was created on (the main thread). Mutating operations called from
// another thread are posted to that thread and do nothing if the store is gone by then.
// Every published property emits its NOTIFY signal on each assignment, after the assignment,
// also when the new value equals the old one.
class NotificationStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<PhoneNotification> notifications READ notifications
                   NOTIFY notificationsChanged)
    // For bindings that only need the size: reading the list itself copies it into the script
    // engine on every change.
    Q_PROPERTY(int notificationCount READ notificationCount NOTIFY notificationsChanged)
    Q_PROPERTY(bool isServerListening READ isServerListening NOTIFY isServerListeningChanged)
    Q_PROPERTY(bool isServerEncrypted READ isServerEncrypted NOTIFY isServerEncryptedChanged)
    Q_PROPERTY(bool isPhoneConnected READ isPhoneConnected NOTIFY isPhoneConnectedChanged)
    Q_PROPERTY(PhoneTransportNs::PhoneTransport activeTransport READ activeTransport
                   NOTIFY activeTransportChanged)
    Q_PROPERTY(QVariant batteryLevel READ batteryLevelValue NOTIFY batteryLevelChanged)
    Q_PROPERTY(bool isCharging READ isCharging NOTIFY isChargingChanged)
    Q_PROPERTY(QStringList blockedApps READ blockedAppList NOTIFY blockedAppsChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(qint64 unreadCount READ unreadCount NOTIFY unreadCountChanged)
    Q_PROPERTY(bool isFindingPhone READ isFindingPhone WRITE setFindingPhone
                   NOTIFY isFindingPhoneChanged)
    Q_PROPERTY(QVariant incomingCallState READ incomingCallStateValue
                   NOTIFY incomingCallStateChanged)
    Q_PROPERTY(QVariant incomingCallNumber READ incomingCallNumberValue
                   NOTIFY incomingCallNumberChanged)
    Q_PROPERTY(QVariant incomingCallContact READ incomingCallContactValue
                   NOTIFY incomingCallContactChanged)
    Q_PROPERTY(QStringList pinnedIds READ pinnedIdList NOTIFY pinnedIdsChanged)
    Q_PROPERTY(QVariantMap seenApps READ seenAppMap NOTIFY seenAppsChanged)
    Q_PROPERTY(QList<ReceivedScreenshot> recentScreenshots READ recentScreenshots
                   WRITE setRecentScreenshots NOTIFY recentScreenshotsChanged)
    Q_PROPERTY(QList<PhoneNotification> filteredNotifications READ filteredNotifications
                   NOTIFY listsChanged)
    Q_PROPERTY(QList<NotificationGroup> groupedNotifications READ groupedNotifications
                   NOTIFY listsChanged)

public:
    static constexpr int maxNotifications = 200;
    // What the texts of the listed notifications may take in memory together. The list goes
    // whole to the views and over the session bus, whose messages have a size limit: beyond
    // this, the oldest unpinned notifications leave (the pinned ones too if nothing else is
    // left), never the newest.
    static constexpr qsizetype maxTextBytes = 8 * 1024 * 1024;
    static constexpr int maxScreenshots = 20;
    static constexpr std::chrono::milliseconds defaultRingingTimeout{45'000};

    static inline const QString pinnedIdsKey = QStringLiteral("pinnedNotificationIds");
    static inline const QString blockedAppsKey = QStringLiteral("blockedApps");

    // Loads the hidden apps and discards stored pins. `preferences` must outlive the store.
    explicit NotificationStore(Preferences &preferences, QObject *parent = nullptr);
    ~NotificationStore() override;

    // Published state.
    const QList<PhoneNotification> &notifications() const { return m_notifications; }
    int notificationCount() const { return int(m_notifications.size()); }
    bool isServerListening() const { return m_isServerListening; }
    // The WebSocket server is listening with TLS (not the plain-TCP fallback).
    bool isServerEncrypted() const { return m_isServerEncrypted; }
    bool isPhoneConnected() const { return m_isPhoneConnected; }
    PhoneTransport activeTransport() const { return m_activeTransport; }
    std::optional<qint64> batteryLevel() const { return m_batteryLevel; }
    bool isCharging() const { return m_isCharging; }
    const QSet<QString> &blockedApps() const { return m_blockedApps; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    qint64 unreadCount() const { return m_unreadCount; }
    bool isFindingPhone() const { return m_isFindingPhone; }
    void setFindingPhone(bool finding);
    std::optional<QString> incomingCallState() const { return m_incomingCallState; }
    std::optional<QString> incomingCallNumber() const { return m_incomingCallNumber; }
    std::optional<QString> incomingCallContact() const { return m_incomingCallContact; }
    const QSet<QString> &pinnedIds() const { return m_pinnedIds; }
    const QHash<QString, QString> &seenApps() const { return m_seenApps; }
    const QList<ReceivedScreenshot> &recentScreenshots() const { return m_recentScreenshots; }
    void setRecentScreenshots(const QList<ReceivedScreenshot> &screenshots);

    // Plain fields.
    bool wsConnected() const { return m_wsConnected; }
    bool bleConnected() const { return m_bleConnected; }
    bool isRingingTimerActive() const;

    // What it publishes, the search text aside (StoreState).
    StoreState state() const;
    // Takes over the state of another store, kept in another process: each property that
    // differs is assigned and signalled, the derived lists once; the others stay quiet. Saves
    // nothing (the pins and hidden apps are the other store's to keep) and leaves the search
    // text as it is.
    void adopt(const StoreState &state);

    // Derived lists, rebuilt on every read.
    QList<PhoneNotification> filteredNotifications() const;
    QList<NotificationGroup> groupedNotifications() const;

    // Operations; those marked "hop" move to the store's thread when called elsewhere.
    void addNotification(const PhoneNotification &notification); // hop
    void removeNotification(const QString &id);                   // hop
    void clearAll();                                              // hop
    // Runs on the store's thread and waits for it when called elsewhere.
    QStringList removeNotifications(const QString &forApp);
    void markAllRead();                                                  // hop
    void setServerListening(bool listening);                             // hop
    void setServerEncrypted(bool encrypted);                             // hop
    void setWebSocketConnected(bool connected);                          // hop
    void setBluetoothConnected(bool connected);                          // hop
    void updateBattery(qint64 level, bool isCharging);                   // hop
    void updateCallState(const QString &state, const std::optional<QString> &phoneNumber,
                         const std::optional<QString> &contactName);     // hop
    void addScreenshot(const QString &fileName, const QString &filePath); // hop

    // Pins and hidden apps: on the caller's thread, which is the store's.
    Q_INVOKABLE void togglePinned(const QString &id);
    Q_INVOKABLE void toggleBlockedApp(const QString &package);
    void loadPinnedIds();
    void savePinnedIds();
    void loadBlockedApps();
    void saveBlockedApps();
    void prunePinnedIds();

    // Tests shorten the ringing time-out.
    void setRingingTimeout(std::chrono::milliseconds timeout) { m_ringingTimeout = timeout; }

    // For QML, which has no optional or set types.
    QVariant batteryLevelValue() const;
    QStringList blockedAppList() const;
    QVariant incomingCallStateValue() const;
    QVariant incomingCallNumberValue() const;
    QVariant incomingCallContactValue() const;
    QStringList pinnedIdList() const;
    QVariantMap seenAppMap() const;

signals:
    void notificationsChanged();
    void isServerListeningChanged();
    void isServerEncryptedChanged();
    void isPhoneConnectedChanged();
    void activeTransportChanged();
    void batteryLevelChanged();
    void isChargingChanged();
    void blockedAppsChanged();
    void searchTextChanged();
    void unreadCountChanged();
    void isFindingPhoneChanged();
    void incomingCallStateChanged();
    void incomingCallNumberChanged();
    void incomingCallContactChanged();
    void pinnedIdsChanged();
    void seenAppsChanged();
    void recentScreenshotsChanged();
    // Any input of the derived lists was assigned.
    void listsChanged();

private:
    // Posts `change` to the main thread, where the store lives, when called from elsewhere;
    // returns whether it did.
    template<typename Change>
    bool hop(Change &&change)
    {
        if (QThread::currentThread() == thread())
            return false;
        onMainThread(this, std::forward<Change>(change));
        return true;
    }

    void updateConnectionState();
    void setUnreadCount(qint64 count);
    void setPinnedIds(const QSet<QString> &ids);
    void setBlockedApps(const QSet<QString> &packages);
    void onRingingTimeout();
    static std::optional<QSet<QString>> loadSet(const Preferences &preferences,
                                                const QString &key);
    void saveSet(const QSet<QString> &set, const QString &key);
    void rebuildIdIndex();
    void dropOldestBeyondTextBudget();

    Preferences &m_preferences;
    // Set while a signal is emitted whose change to the derived lists another signal of the
    // same operation reports.
    bool m_listsChangeFollows = false;

    QList<PhoneNotification> m_notifications;
    // How many entries of m_notifications carry each id: an add of a new id, the usual case,
    // then skips a walk over the whole list. Kept in step with every change of the list.
    QHash<QString, int> m_idCounts;
    // What the texts of m_notifications take, kept in step with the list as the index is:
    // an arrival then checks the text budget without a walk over the list.
    qsizetype m_textBytes = 0;
    bool m_isServerListening = false;
    bool m_isServerEncrypted = false;
    bool m_isPhoneConnected = false;
    PhoneTransport m_activeTransport = PhoneTransport::none;
    bool m_wsConnected = false;
    bool m_bleConnected = false;
    std::optional<qint64> m_batteryLevel;
    bool m_isCharging = false;
    QSet<QString> m_blockedApps;
    QString m_searchText;
    qint64 m_unreadCount = 0;
    bool m_isFindingPhone = false;
    std::optional<QString> m_incomingCallState;
    std::optional<QString> m_incomingCallNumber;
    std::optional<QString> m_incomingCallContact;
    QTimer *m_ringingTimeoutTimer = nullptr;
    std::chrono::milliseconds m_ringingTimeout = defaultRingingTimeout;
    QSet<QString> m_pinnedIds;
    QHash<QString, QString> m_seenApps;
    QList<ReceivedScreenshot> m_recentScreenshots;
};
