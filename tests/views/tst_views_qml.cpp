#include "MemoryPreferences.h"
#include "TestingModule.h"

#include "views/ContentViewModel.h"
#include "views/ViewHost.h"

#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QtQuickTest>

#include <memory>

// Records every address the views' engine asks the network for, and answers each with a
// one-pixel image from memory: nothing leaves the process. Tests read it as `testNetwork`.
class RecordingNetwork : public QObject, public QQmlNetworkAccessManagerFactory
{
    Q_OBJECT

public:
    // Made on the engine's loader threads.
    QNetworkAccessManager *create(QObject *parent) override
    {
        return new Manager(*this, parent);
    }

    Q_INVOKABLE QStringList requestedUrls() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_urls;
    }
    Q_INVOKABLE void clear()
    {
        const QMutexLocker lock(&m_mutex);
        m_urls.clear();
    }

private:
    class Manager : public QNetworkAccessManager
    {
    public:
        Manager(RecordingNetwork &network, QObject *parent)
            : QNetworkAccessManager(parent)
            , m_network(network)
        {}

    protected:
        QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                     QIODevice *data) override
        {
            m_network.record(request.url());
            QNetworkRequest local(request);
            local.setUrl(QUrl(QStringLiteral(
                "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4"
                "2mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==")));
            return QNetworkAccessManager::createRequest(operation, local, data);
        }

    private:
        RecordingNetwork &m_network;
    };

    void record(const QUrl &url)
    {
        const QMutexLocker lock(&m_mutex);
        m_urls.append(url.toString());
    }

    mutable QMutex m_mutex;
    QStringList m_urls;
};

// Every QML test file gets an engine prepared as the application prepares its own, with the
// fakes' module and one pairing model that knows a fixed address.
class Setup : public QObject
{
    Q_OBJECT

public:
    Setup()
    {
        // Offscreen there is no GPU: the software renderer draws, as on a plain server.
        qputenv("QT_QUICK_BACKEND", "software");
    }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        if (!m_viewModel) {
            ContentViewModel::Sources sources{[] { return std::optional<QString>("192.0.2.7"); },
                                              [] { return QStringLiteral("Test computer"); },
                                              {}};
            m_viewModel = std::make_unique<ContentViewModel>(m_preferences, sources,
                                                             std::chrono::hours(1));
        }
        ViewHost::prepareEngine(engine, m_viewModel.get());
        registerViewTestingTypes();
        engine->rootContext()->setContextProperty(QStringLiteral("testViewModel"),
                                                  m_viewModel.get());
        engine->setNetworkAccessManagerFactory(&m_network);
        engine->rootContext()->setContextProperty(QStringLiteral("testNetwork"), &m_network);
    }

private:
    MemoryPreferences m_preferences;
    std::unique_ptr<ContentViewModel> m_viewModel;
    RecordingNetwork m_network;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_views_qml, Setup)

#include "tst_views_qml.moc"
