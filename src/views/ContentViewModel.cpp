#include "ContentViewModel.h"

#include "link/NetworkUtils.h"
#include "link/QRCodeGenerator.h"
#include "link/DeviceIdentifier.h"
#include "platform/AddressChangeMonitor.h"
#include "platform/HandOff.h"
#include "platform/MainThread.h"
#include "platform/ServiceAnnouncer.h"

#include <QPointer>
#include <QThreadPool>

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
            [] { return computerDisplayName(); },
            [] { return std::make_unique<AddressChangeMonitor>(); }};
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
    // Worked out once at start, so that the first pairing screen shows at once.
    refresh();
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &ContentViewModel::refresh);
}

ContentViewModel::~ContentViewModel() = default;

void ContentViewModel::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (active) {
        // What changed while nobody looked shows now.
        refresh();
        if (m_sources.addressMonitor && !m_monitor) {
            m_monitor = m_sources.addressMonitor();
            if (m_monitor && m_monitor->start())
                connect(m_monitor.get(), &AddressChangeMonitor::changed, this,
                        &ContentViewModel::refresh);
            else
                m_monitor.reset();
        }
        if (!m_monitor)
            m_timer.start();
    } else {
        m_timer.stop();
        m_monitor.reset();
    }
    emit activeChanged();
}

void ContentViewModel::refresh()
{
    // The preferences belong to this thread; the worker only gets the identifier's text.
    const QString deviceId = DeviceIdentifier::read(m_preferences);
    // The result comes back through the one queue to the main thread, in the order the
    // refreshes finish; once the model is gone, nothing of the work reaches it.
    const QPointer<ContentViewModel> self(this);
    QThreadPool::globalInstance()->start(handedOver([sources = m_sources, deviceId, self] {
        Pairing pairing;
        pairing.localIP = sources.localIPAddress().value_or(QStringLiteral("Not found"));
        QString name = sources.computerName();
        if (name.isEmpty())
            name = QStringLiteral("Computer");
        pairing.qrCodeImage = QRCodeGenerator::generateQRCode(pairing.localIP, pairingPort,
                                                              qrCodeSize, deviceId, name);
        onMainThread([self, pairing = std::move(pairing)] {
            if (self)
                self->publish(pairing.localIP, pairing.qrCodeImage);
        });
    }));
}

void ContentViewModel::publish(const QString &localIP, const QImage &qrCodeImage)
{
    m_localIP = localIP;
    emit localIPChanged();
    m_qrCodeImage = qrCodeImage;
    ++m_qrRevision;
    emit qrCodeImageChanged();
}
