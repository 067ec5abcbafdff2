// The panel's cost: time to its first frame, cold (first in the process) and warm (a new
// panel from the same engine), and the time of one incoming notification, from the message
// text to the next rendered frame. The store holds 200 notifications of 20 apps, 5 of them
// pinned, and 7 screenshots; the panel renders offscreen with the software renderer.
//
// Accepts and ignores the benchmark library's options, so bench/run.sh can run it.

#include "link/MessageDispatcher.h"
#include "platform/Preferences.h"
#include "store/NotificationStore.h"
#include "views/ViewActions.h"
#include "views/ViewHost.h"
#include "views/WindowSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class BenchPreferences final : public Preferences
{
public:
    std::optional<QString> text(const QString &) const override { return std::nullopt; }
    std::optional<bool> boolean(const QString &) const override { return std::nullopt; }
    std::optional<double> number(const QString &) const override { return std::nullopt; }
    std::optional<QByteArray> data(const QString &key) const override
    {
        const auto it = m_data.constFind(key);
        return it == m_data.cend() ? std::nullopt : std::optional(*it);
    }
    void setText(const QString &, const QString &) override {}
    void setBoolean(const QString &, bool) override {}
    void setNumber(const QString &, double) override {}
    void setData(const QString &key, const QByteArray &value) override { m_data[key] = value; }
    void remove(const QString &key) override { m_data.remove(key); }

private:
    QHash<QString, QByteArray> m_data;
};

class NoActions final : public ViewActions
{
public:
    void dismiss(const QString &) override {}
    void togglePin(const QString &) override {}
    void executeAction(const QString &, const QString &, const QString &) override {}
    void clearAll() override {}
    void clearApp(const QString &) override {}
    void findPhone() override {}
    void stopFindPhone() override {}
    void acceptCall() override {}
    void rejectCall() override {}
    void dismissMissedCall() override {}
    void detach() override {}
    void dockBack() override {}
    void showReferral() override {}
    void quit() override {}
    void openUrl(const QString &) override {}
    void showInFileManager(const QString &) override {}
    void openFolder(const QString &) override {}
};

QString postedMessage(int serial, int app, qint64 timestampMs)
{
    return QStringLiteral(
               R"({"type":"notification_posted","id":"0|com.example.app%2|%1|null|10%1",)"
               R"("appName":"Example App %2","appPackage":"com.example.app%2",)"
               R"("title":"Someone %1","text":"Are we still on for lunch tomorrow at noon?",)"
               R"("timestamp":%3,"actions":[{"id":"reply","label":"Reply",)"
               R"("hasRemoteInput":true,"remoteInputKey":"key_text_reply"},)"
               R"({"id":"read","label":"Mark as read","hasRemoteInput":false}]})")
        .arg(serial)
        .arg(app)
        .arg(timestampMs);
}

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// Builds a panel in a new window and renders its first frame; returns the time taken.
qint64 firstFrame(ViewHost &host, std::unique_ptr<QQuickWindow> &window)
{
    QElapsedTimer timer;
    timer.start();
    window = std::make_unique<QQuickWindow>();
    window->resize(380, 460);
    QQuickItem *content = host.createContent(ViewHost::Content::panel, window.get());
    if (!content)
        qFatal("The panel could not be made");
    window->show();
    const QImage frame = window->grabWindow();
    const qint64 elapsed = timer.nsecsElapsed();
    if (frame.isNull())
        qFatal("No frame was rendered");
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    BenchPreferences preferences;
    NotificationStore store(preferences);
    MessageDispatcher dispatcher;
    dispatcher.setStore(&store);
    store.setWebSocketConnected(true);
    store.updateBattery(72, false);
    const qint64 start = qint64(currentUnixTime() * 1000) - 3'600'000;
    for (int i = 0; i < NotificationStore::maxNotifications; ++i)
        dispatcher.handleMessage(postedMessage(i, i % 20, start + i * 1000), {});
    QCoreApplication::sendPostedEvents();
    for (int i = 0; i < 5; ++i)
        store.togglePinned(QStringLiteral("0|com.example.app%1|%2|null|10%2").arg(i * 3 % 20)
                               .arg(i * 3 + 180));
    for (int i = 0; i < 7; ++i)
        store.addScreenshot(QStringLiteral("Screenshot_%1.png").arg(i),
                            QStringLiteral("/tmp/Screenshot_%1.png").arg(i));
    if (store.pinnedIds().size() != 5)
        qFatal("The pins were not applied");

    NoActions actions;
    WindowSettings settings;
    ViewHost host(&store, nullptr, &actions, &settings);

    std::unique_ptr<QQuickWindow> window;
    const double cold = milliseconds(firstFrame(host, window));
    std::vector<double> warm;
    for (int i = 0; i < 20; ++i) {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        warm.push_back(milliseconds(firstFrame(host, window)));
    }

    // One message at a time, each followed by a rendered frame. Every app's turn moves its
    // group to the top, and the full store drops its oldest entry.
    std::vector<double> updates;
    std::vector<double> modelOnly;
    const int messages = 1000;
    QList<QString> texts;
    for (int i = 0; i < messages; ++i)
        texts.append(postedMessage(10'000 + i, (i * 7) % 20, start + 3'600'000 + i * 1000));
    QElapsedTimer timer;
    for (int i = 0; i < messages; ++i) {
        timer.start();
        dispatcher.handleMessage(texts.at(i), {});
        QCoreApplication::sendPostedEvents();
        const qint64 applied = timer.nsecsElapsed();
        const QImage frame = window->grabWindow();
        updates.push_back(milliseconds(timer.nsecsElapsed()));
        modelOnly.push_back(milliseconds(applied));
        if (frame.isNull())
            qFatal("No frame was rendered");
    }
    if (store.notifications().size() != NotificationStore::maxNotifications)
        qFatal("The messages were not applied");

    std::printf("panel first frame, cold:            %8.2f ms\n", cold);
    std::printf("panel first frame, warm (median):   %8.2f ms   (min %.2f, max %.2f)\n",
                percentile(warm, 0.5), percentile(warm, 0), percentile(warm, 1));
    std::printf("update to rendered frame, median:   %8.2f ms\n", percentile(updates, 0.5));
    std::printf("update to rendered frame, p99:      %8.2f ms\n", percentile(updates, 0.99));
    std::printf("update to models only, median:      %8.3f ms   (p99 %.3f)\n",
                percentile(modelOnly, 0.5), percentile(modelOnly, 0.99));
    return 0;
}
