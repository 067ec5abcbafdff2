#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AddressChangeMonitor;
class Preferences;

// What the pairing screen shows: this computer's address and the QR code that pairs a phone.
// Both are worked out on a worker thread at construction and again whenever they may have
// changed while the pairing screen shows: when it appears, and when the system reports an
// address change (or, where it cannot, every few seconds). While no pairing screen shows,
// nothing is worked out and nothing wakes. Results are published on the owner's (main) thread.
class ContentViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application shell owns the one pairing model")
    // Empty until the first refresh has finished; "Not found" when there is no address.
    Q_PROPERTY(QString localIP READ localIP NOTIFY localIPChanged)
    // Null until the first refresh has finished, and when no code could be made.
    Q_PROPERTY(QImage qrCodeImage READ qrCodeImage NOTIFY qrCodeImageChanged)
    // For the views, which show the code through an image provider: whether there is one,
    // and a number that changes with every published code.
    Q_PROPERTY(bool hasQrCode READ hasQrCode NOTIFY qrCodeImageChanged)
    Q_PROPERTY(int qrRevision READ qrRevision NOTIFY qrCodeImageChanged)
    // Set by the views while a pairing screen is on screen.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    static constexpr quint16 pairingPort = 9876;
    static constexpr qreal qrCodeSize = 200.0;
    static constexpr std::chrono::milliseconds refreshInterval{5000};

    // Where the address and the computer's name come from; both are called on worker threads.
    // `addressMonitor` makes what tells of address changes, on the owner's thread; without
    // one (or when it cannot start), the model refreshes every `interval` while active.
    struct Sources
    {
        std::function<std::optional<QString>()> localIPAddress;
        std::function<QString()> computerName;
        std::function<std::unique_ptr<AddressChangeMonitor>()> addressMonitor;
    };
    // The interface list and the system's name for this computer.
    static Sources systemSources();

    // `preferences` (device identifier) must outlive the model and are read on its thread.
    explicit ContentViewModel(Preferences &preferences, QObject *parent = nullptr);
    ContentViewModel(Preferences &preferences, Sources sources,
                     std::chrono::milliseconds interval, QObject *parent = nullptr);
    ~ContentViewModel() override;

    QString localIP() const { return m_localIP; }
    QImage qrCodeImage() const { return m_qrCodeImage; }
    bool hasQrCode() const { return !m_qrCodeImage.isNull(); }
    int qrRevision() const { return m_qrRevision; }
    bool isActive() const { return m_active; }
    void setActive(bool active);

    // Starts working out both values again. Overlapping refreshes may finish in any order;
    // the last to finish wins. Both signals fire even when nothing changed.
    void refresh();

signals:
    void localIPChanged();
    void qrCodeImageChanged();
    void activeChanged();

private:
    void publish(const QString &localIP, const QImage &qrCodeImage);

    Preferences &m_preferences;
    const Sources m_sources;
    QTimer m_timer;
    std::unique_ptr<AddressChangeMonitor> m_monitor;
    bool m_active = false;
    QString m_localIP;
    QImage m_qrCodeImage;
    int m_qrRevision = 0;
};
