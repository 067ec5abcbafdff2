#include "MemoryPreferences.h"
#include "TestingModule.h"

#include "views/ContentViewModel.h"
#include "views/ViewHost.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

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
                                              [] { return QStringLiteral("Test computer"); }};
            m_viewModel = std::make_unique<ContentViewModel>(m_preferences, sources,
                                                             std::chrono::hours(1));
        }
        ViewHost::prepareEngine(engine, m_viewModel.get());
        registerViewTestingTypes();
        engine->rootContext()->setContextProperty(QStringLiteral("testViewModel"),
                                                  m_viewModel.get());
    }

private:
    MemoryPreferences m_preferences;
    std::unique_ptr<ContentViewModel> m_viewModel;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_views_qml, Setup)

#include "tst_views_qml.moc"
