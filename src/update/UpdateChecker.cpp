#include "UpdateChecker.h"

#include "UpdateAlerts.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Preferences.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <charconv>

namespace {

const QString logPrefix = QStringLiteral("[UpdateChecker] ");

void logLine(const QString &line)
{
    Log::write(logPrefix + line);
}

// A whole piece such as "12", "+3" or "-1"; anything else, or a value out of range, is none.
std::optional<qint64> integerPiece(QStringView piece)
{
    const QByteArray bytes = piece.toUtf8();
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    qint64 value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

QList<qint64> versionComponents(const QString &version)
{
    QList<qint64> components;
    for (const QStringView piece : QStringView(version).split(u'.', Qt::SkipEmptyParts)) {
        if (const std::optional<qint64> value = integerPiece(piece))
            components.append(*value);
    }
    return components;
}

// Qt reports some HTTP statuses as reply errors; those answers still arrived, with a body.
bool isTransportError(const QNetworkReply &reply)
{
    const int code = int(reply.error());
    if (code == QNetworkReply::NoError)
        return false;
    const bool mirrorsStatus = (code >= QNetworkReply::ContentAccessDenied
                                && code <= QNetworkReply::UnknownContentError)
        || (code >= QNetworkReply::InternalServerError
            && code <= QNetworkReply::UnknownServerError);
    const bool answered = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    return !(mirrorsStatus && answered);
}

bool openWithDesktop(const QUrl &url)
{
    // The desktop's handlers are reached through the GUI application object.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        logLine(QStringLiteral("No desktop session to open the download address in"));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace

UpdateChecker::UpdateChecker(QObject *parent)
    : QObject(parent)
    , m_clock([] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; })
    , m_openUrl(&openWithDesktop)
{
}

UpdateChecker::~UpdateChecker() = default;

UpdateChecker &UpdateChecker::shared()
{
    // Lives until the process ends: destroying it after the application object would tear
    // down its network access too late.
    static UpdateChecker *const checker = new UpdateChecker;
    return *checker;
}

void UpdateChecker::setSslConfiguration(const QSslConfiguration &configuration)
{
    m_sslConfiguration = configuration;
}

void UpdateChecker::startPeriodicChecks()
{
    if (!m_checkTimer)
        m_checkTimer = createQtCheckTimer();
    // The timer dies with the checker; the guard keeps a tick from reaching a checker that
    // is being destroyed.
    m_checkTimer->start(m_durations.firstCheckDelay, m_durations.tickInterval,
                        [checker = QPointer<UpdateChecker>(this)] {
                            if (checker)
                                checker->checkIfDue();
                        });
}

void UpdateChecker::checkIfDue()
{
    // The automatic check under way is not stamped before its reply; a tick meanwhile would
    // start a second one.
    if (m_automaticCheckRunning)
        return;
    if (const std::optional<double> last = lastUpdateCheck(); last && *last > 0) {
        const double elapsed = now() - *last;
        const double interval =
            std::chrono::duration<double>(m_durations.checkInterval - m_durations.dueSlack)
                .count();
        // A last check "in the future" comes from a clock that was set back; waiting for that
        // time to come would stop the checks for as long, so it counts as due.
        if (elapsed >= 0 && elapsed < interval)
            return;
    }
    m_automaticCheckRunning = true;
    checkForUpdates(false);
}

void UpdateChecker::checkForUpdates(bool userInitiated)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);

    QNetworkRequest request(manifestUrl());
    request.setTransferTimeout(int(m_durations.requestTimeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (m_sslConfiguration)
        request.setSslConfiguration(*m_sslConfiguration);

    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, userInitiated] {
        reply->deleteLater();
        handleReply(reply, userInitiated);
    });
}

void UpdateChecker::handleReply(QNetworkReply *reply, bool userInitiated)
{
    if (!userInitiated)
        m_automaticCheckRunning = false;
    if (isTransportError(*reply)) {
        const QString description = reply->errorString();
        logLine(QStringLiteral("Network error: ")
            + (description.isEmpty() ? QStringLiteral("unknown") : description));
        if (userInitiated)
            present(UpdateAlerts::checkFailed());
        else
            emit checkFinished();
        return;
    }

    // Any answer counts as a completed check, even one that turns out not to be a manifest:
    // a broken server is not asked again before the next day.
    if (m_preferences)
        m_preferences->setNumber(lastUpdateCheckKey, now());

    const std::optional<Manifest> manifest = Manifest::decode(reply->readAll());
    if (!manifest) {
        logLine(QStringLiteral("Failed to decode manifest"));
        emit checkFinished();
        return;
    }

    const QString running = runningVersion();
    if (!isNewer(manifest->mac.version, running)) {
        logLine(QStringLiteral("App is up to date (") + running + QLatin1Char(')'));
        if (userInitiated)
            present(UpdateAlerts::upToDate(running));
        else
            emit checkFinished();
        return;
    }

    if (!userInitiated && skippedVersion() == manifest->mac.version) {
        logLine(QStringLiteral("User skipped version ") + manifest->mac.version);
        emit checkFinished();
        return;
    }

    showUpdateAlert(manifest->mac);
}

void UpdateChecker::showUpdateAlert(const PlatformInfo &info)
{
    present(UpdateAlerts::updateAvailable(info), [this, info](int button) {
        switch (button) {
        case UpdateAlerts::downloadButton:
            openDownload(info.downloadUrl);
            break;
        case UpdateAlerts::skipButton:
            if (m_preferences)
                m_preferences->setText(skippedVersionKey, info.version);
            break;
        default:
            // "Remind Me Later": the next due check offers it again.
            break;
        }
    });
}

void UpdateChecker::openDownload(const QString &address)
{
    // Only web addresses: a tampered manifest must not open local files or other handlers.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"https" && scheme != u"http") || url.host().isEmpty()) {
        logLine(QStringLiteral("Not opening the download address: only http and https addresses "
                           "are opened"));
        return;
    }
    m_openUrl(url);
}

void UpdateChecker::present(const Alert &alert, std::function<void(int)> answered)
{
    // Queued, so that a modal alert never runs inside the network reply's signal.
    onMainThread(this, [this, alert, answered = std::move(answered)] {
        if (m_presenter) {
            const int button = m_presenter->runModal(alert);
            if (answered)
                answered(button);
        } else {
            logLine(QStringLiteral("No presenter; alert not shown: ") + alert.messageText);
        }
        emit checkFinished();
    });
}

bool UpdateChecker::isNewer(const QString &version, const QString &than)
{
    const QList<qint64> a = versionComponents(version);
    const QList<qint64> b = versionComponents(than);
    const qsizetype count = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 x = i < a.size() ? a[i] : 0;
        const qint64 y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

QString UpdateChecker::runningVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("0.0.0") : version;
}

QUrl UpdateChecker::manifestUrl() const
{
    const std::optional<QString> setting =
        m_preferences ? m_preferences->text(updateServerKey) : std::nullopt;
    QUrl server(setting.value_or(defaultUpdateServer), QUrl::StrictMode);
    if (!server.isValid() || server.scheme() != u"https" || server.host().isEmpty()) {
        logLine(QStringLiteral("The update server setting is not an https address; "
                           "using the default server"));
        server = QUrl(defaultUpdateServer);
    }
    // The setting names the server only; the manifest's path is fixed.
    QUrl url;
    url.setScheme(server.scheme());
    url.setHost(server.host());
    url.setPort(server.port());
    url.setPath(QStringLiteral("/update.json"));
    return url;
}

double UpdateChecker::now() const
{
    return m_clock();
}

std::optional<double> UpdateChecker::lastUpdateCheck() const
{
    return m_preferences ? m_preferences->number(lastUpdateCheckKey) : std::nullopt;
}

std::optional<QString> UpdateChecker::skippedVersion() const
{
    return m_preferences ? m_preferences->text(skippedVersionKey) : std::nullopt;
}
