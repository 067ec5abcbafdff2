#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class AppDelegate;
class NotificationStore;
class PeerApprovals;

// Pelorn's control interface on the session bus: the store's state as properties (with
// org.freedesktop.DBus.Properties.PropertiesChanged) and the phone actions as methods. The
// methods run the same handlers as the panel's buttons.
class ControlService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.pelorn.Pelorn")
    Q_PROPERTY(bool Connected READ connected)
    Q_PROPERTY(QString Transport READ transport)
    Q_PROPERTY(bool ServerListening READ serverListening)
    Q_PROPERTY(bool Encrypted READ encrypted)
    Q_PROPERTY(qlonglong BatteryLevel READ batteryLevel)
    Q_PROPERTY(bool Charging READ charging)
    Q_PROPERTY(qlonglong UnreadCount READ unreadCount)
    Q_PROPERTY(QString CallState READ callState)
    Q_PROPERTY(QString CallNumber READ callNumber)
    Q_PROPERTY(QString CallContact READ callContact)
    Q_PROPERTY(bool FindingPhone READ findingPhone)
    Q_PROPERTY(QString Notifications READ notifications)
    Q_PROPERTY(QString Screenshots READ screenshots)
    Q_PROPERTY(QStringList PinnedIds READ pinnedIds)
    Q_PROPERTY(QStringList BlockedApps READ blockedApps)
    Q_PROPERTY(bool LaunchAtLogin READ launchAtLogin WRITE setLaunchAtLogin)
    Q_PROPERTY(QStringList PendingPeers READ pendingPeers)
    Q_PROPERTY(QStringList ApprovedPeers READ approvedPeers)

public:
    static inline const QString serviceName = QStringLiteral("app.pelorn.Pelorn");
    // The least time between two announcements of changed properties.
    static constexpr qint64 minAnnounceSpacingMs = 100;
    // The longest texts the calls take, in UTF-8 bytes: an address with its scope, an app's
    // package name, a link. Longer ones are refused rather than stored or logged.
    static constexpr qsizetype maxAddressBytes = 64;
    static constexpr qsizetype maxAppBytes = 256;
    static constexpr qsizetype maxUrlBytes = 4096;
    // A changed property whose value is larger than this (in UTF-16 units of its texts) is
    // announced by name only, as invalidated: the client reads it with Get. The lists of
    // notifications and screenshots always are. One announcement carrying everything could
    // pass the bus's limits, and the bus then drops the connection that sent it.
    static constexpr qsizetype maxInlineValueSize = 16 * 1024;
    static inline const QString objectPath = QStringLiteral("/app/pelorn/Pelorn");
    static inline const QString interfaceName = QStringLiteral("app.pelorn.Pelorn");
    // The error of a method whose message to the phone no link could carry.
    static inline const QString noPhoneError =
        QStringLiteral("app.pelorn.Pelorn.Error.NoPhoneConnected");

    explicit ControlService(AppDelegate &app, QObject *parent = nullptr);
    ~ControlService() override;

    enum class Claim { owned, heldElsewhere, failed };

    // Puts the object on `bus`, then takes the well-known name (the object first, so that
    // whoever sees the name can call it). Unless the name is owned, nothing stays on the bus.
    Claim claim(const QDBusConnection &bus);
    // Gives the name and the object up again; also done on destruction.
    void release();
    // Follows the store from now on; changed properties are announced on the bus.
    void attachStore(NotificationStore *store);
    // The same for the devices that wait for approval and the approved ones.
    void attachPeerApprovals(PeerApprovals *approvals);

    bool connected() const;
    QString transport() const;
    bool serverListening() const;
    bool encrypted() const;
    qlonglong batteryLevel() const; // -1 while unknown
    bool charging() const;
    qlonglong unreadCount() const;
    QString callState() const; // empty while there is none
    QString callNumber() const;
    QString callContact() const;
    bool findingPhone() const;
    QString notifications() const; // JSON array, newest first
    QString screenshots() const;   // JSON array, newest first
    QStringList pinnedIds() const;
    QStringList blockedApps() const;
    bool launchAtLogin() const;
    void setLaunchAtLogin(bool enabled);
    QStringList pendingPeers() const;
    QStringList approvedPeers() const;

public slots:
    Q_SCRIPTABLE void Dismiss(const QString &id);
    Q_SCRIPTABLE void ClearAll();
    Q_SCRIPTABLE void ClearApp(const QString &appPackage);
    // An empty reply text means no reply.
    Q_SCRIPTABLE void ExecuteAction(const QString &notificationId, const QString &actionId,
                                    const QString &replyText);
    Q_SCRIPTABLE void FindPhone();
    Q_SCRIPTABLE void StopFindPhone();
    Q_SCRIPTABLE void TogglePin(const QString &id);
    Q_SCRIPTABLE void ToggleBlockedApp(const QString &appPackage);
    Q_SCRIPTABLE void AcceptCall();
    Q_SCRIPTABLE void RejectCall();
    Q_SCRIPTABLE void DismissMissedCall();
    Q_SCRIPTABLE void CheckForUpdates();
    // A pelorn: link, as a second start of Pelorn hands it over.
    Q_SCRIPTABLE void OpenURL(const QString &url);
    // Shows Pelorn, as a second start asks: the panel by the tray icon, or the window on a
    // desktop without a tray.
    Q_SCRIPTABLE void ShowPanel();
    // Ends Pelorn through its termination sequence (`pelorn --quit`).
    Q_SCRIPTABLE void Quit();
    // The answers to a device that asks to connect, by its address; approving ahead and
    // denying a device that is not waiting work as well.
    Q_SCRIPTABLE void ApprovePeer(const QString &address);
    Q_SCRIPTABLE void DenyPeer(const QString &address);
    // Drops an approved address; its device asks again next time.
    Q_SCRIPTABLE void ForgetPeer(const QString &address);

private slots:
    void scheduleAnnounce();

private:
    void reportUnsent(bool sent);
    QVariantMap snapshot() const;
    void announce();
    void watchProperties(QObject *source);
    void replyNoAddress(const QString &address);
    // A device's address as the caller wrote it, or nothing (with an error to the caller).
    std::optional<QString> peerArgument(const QString &address);
    // False (with an error to the caller) when `value` is longer than `maxBytes` in UTF-8.
    bool withinBound(const QString &value, qsizetype maxBytes, const char *what);

    AppDelegate &m_app;
    QPointer<NotificationStore> m_store;
    QPointer<PeerApprovals> m_approvals;
    std::optional<QDBusConnection> m_bus;
    bool m_ownsName = false;
    QVariantMap m_announced;
    bool m_announcePending = false;
    QElapsedTimer m_lastAnnounce;
};
