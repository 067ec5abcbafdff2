#include "ContentViewModel.h"

#include "link/NetworkUtils.h"
#include "link/QRCodeGenerator.h"
#include "link/DeviceIdentifier.h"
#include "platform/ServiceAnnouncer.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

struct Pairing
{
    QString localIP;
    QImage qrCodeImage;
};

} // namespace

ContentViewModel::Sources ContentViewModel::systemSources()
{
    return {[] { return NetworkUtils::getLocalIPAddress(); },
            [] { return computerDisplayName(); }};
}

ContentViewModel::ContentViewModel(Preferences &preferences, QObject *parent)
    : ContentViewModel(preferences, systemSources(), refreshInterval, parent)
{}

ContentViewModel::ContentViewModel(Preferences &preferences, Sources sources,
                                   std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_sources(std::move(sources))
{
    refresh();
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &ContentViewModel::refresh);
    m_timer.start();
}

void ContentViewModel::refresh()
{
    // The preferences belong to this thread; the worker only gets the identifier's text.
    const QString deviceId = DeviceIdentifier::read(m_preferences);
    // The watcher is a child: once the model is gone, nothing of the work reaches it. Its
    // signal always arrives through this thread's event loop, even for work done already.
    auto *watcher = new QFutureWatcher<Pairing>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const Pairing pairing = watcher->result();
        watcher->deleteLater();
        m_localIP = pairing.localIP;
        emit localIPChanged();
        m_qrCodeImage = pairing.qrCodeImage;
        ++m_qrRevision;
        emit qrCodeImageChanged();
    });
    watcher->setFuture(QtConcurrent::run([sources = m_sources, deviceId] {
        Pairing pairing;
        pairing.localIP = sources.localIPAddress().value_or(QStringLiteral("Not found"));
        QString name = sources.computerName();
        if (name.isEmpty())
            name = QStringLiteral("Mac");
        pairing.qrCodeImage = QRCodeGenerator::generateQRCode(pairing.localIP, pairingPort,
                                                              qrCodeSize, deviceId, name);
        return pairing;
    }));
}
