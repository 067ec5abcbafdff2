// The tray icon on a desktop whose only tray is an XEmbed one, started after Pelorn: on an X
// server of the test's own (Xvfb). The test process starts it, then runs itself again on it.

#include "fakes/XServer.h"

#include "platform/DesktopStatusItem.h"

#include <QApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char stageVariable[] = "PELORN_XEMBEDTRAY_STAGE";

int runOnAnXServer(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const XServer xServer;
    if (xServer.display().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(xServer.error()));
        return 1;
    }
    QProcessEnvironment env = xServer.environment();
    // No session bus: no StatusNotifierWatcher, the XEmbed tray is the only one.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pelorn-test-bus");
    return XServer::runInside(env, stageVariable, app.arguments().mid(1));
}

// A system tray manager as the freedesktop System Tray protocol has it: a window that owns
// the _NET_SYSTEM_TRAY_S0 selection and says so to the root window (MANAGER).
class FakeTrayManager
{
public:
    FakeTrayManager()
        : m_c(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_root = screen->root;
        m_window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
        xcb_set_selection_owner(m_c, m_window, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t manager{};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = m_root;
        manager.type = atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = m_window;
        xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&manager));
        xcb_flush(m_c);
    }
    ~FakeTrayManager() { xcb_disconnect(m_c); }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
};

} // namespace

class TestXEmbedTray : public QObject
{
    Q_OBJECT

private slots:
    // The icon appears when the tray starts after Pelorn, and goes when the tray goes.
    void trayStartingLaterGetsTheIcon()
    {
        DesktopStatusItem item(QDBusConnection::sessionBus());
        item.setIcon(QIcon(QPixmap(22, 22)));
        QVERIFY(!item.isShown());
        QSignalSpy shown(&item, &StatusItem::shownChanged);

        {
            FakeTrayManager tray;
            QTRY_VERIFY(item.isShown());
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.last().first().toBool(), true);
        }
        // The manager's connection closed: its window and selection are gone.
        QTRY_VERIFY(!item.isShown());
        QCOMPARE(shown.last().first().toBool(), false);
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariable(stageVariable) != "inside")
        return runOnAnXServer(argc, argv);
    QApplication app(argc, argv);
    TestXEmbedTray test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_xembedtray.moc"
