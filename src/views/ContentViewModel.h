#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class Preferences;

// What the pairing screen shows: this computer's address and the QR code that pairs a phone.
// Both are worked out on a worker thread at construction and then every few seconds, and are
// published on the owner's (main) thread.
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

public:
    static constexpr quint16 pairingPort = 9876;
    static constexpr qreal qrCodeSize = 200.0;
    static constexpr std::chrono::milliseconds refreshInterval{5000};

    // Where the address and the computer's name come from; both are called on worker threads.
    struct Sources
    {
        std::function<std::optional<QString>()> localIPAddress;
        std::function<QString()> computerName;
    };
    // The interface list and the system's name for this computer.
    static Sources systemSources();

    // `preferences` (device identifier) must outlive the model and are read on its thread.
    explicit ContentViewModel(Preferences &preferences, QObject *parent = nullptr);
    ContentViewModel(Preferences &preferences, Sources sources,
                     std::chrono::milliseconds interval, QObject *parent = nullptr);

    QString localIP() const { return m_localIP; }
    QImage qrCodeImage() const { return m_qrCodeImage; }
    bool hasQrCode() const { return !m_qrCodeImage.isNull(); }
    int qrRevision() const { return m_qrRevision; }

    // Starts working out both values again. Overlapping refreshes may finish in any order;
    // the last to finish wins. Both signals fire even when nothing changed.
    void refresh();

signals:
    void localIPChanged();
    void qrCodeImageChanged();

private:
    void publish(const QString &localIP, const QImage &qrCodeImage);

    Preferences &m_preferences;
    const Sources m_sources;
    QTimer m_timer;
    QString m_localIP;
    QImage m_qrCodeImage;
    int m_qrRevision = 0;
};
