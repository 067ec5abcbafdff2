// Pelorn's windows as an X11 window manager and task bar see them: on an X server of the
// test's own (Xvfb). The test process starts it, then runs itself again on it.

#include "fakes/XServer.h"

#include "app/ShellWindows.h"
#include "platform/X11Windows.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char stageVariable[] = "PELORN_X11WINDOWS_STAGE";
const QByteArray skipTaskbar = "_NET_WM_STATE_SKIP_TASKBAR";
const QByteArray skipPager = "_NET_WM_STATE_SKIP_PAGER";

int runOnAnXServer(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const XServer xServer;
    const QString display = xServer.display();
    if (display.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(xServer.error()));
        return 1;
    }
    return XServer::runInside(xServer.environment(), stageVariable, app.arguments().mid(1));
}

xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char *name)
{
    xcb_connection_t *c = connection();
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// The length of property `name` of `window`, in its units; 0 when it is not set.
uint32_t propertyLength(QWindow *window, const char *name)
{
    xcb_connection_t *c = connection();
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, xcb_window_t(window->winId()), atom(name), XCB_ATOM_ANY, 0,
                         1u << 20),
        nullptr);
    const uint32_t length = reply ? reply->value_len : 0;
    std::free(reply);
    return length;
}

bool isMapped(QWindow *window)
{
    xcb_connection_t *c = connection();
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, xcb_window_t(window->winId())), nullptr);
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return mapped;
}

} // namespace

class TestX11Windows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsStayOutOfTheTaskBar_data();
    void windowsStayOutOfTheTaskBar();
    void aTaskWindowIsListed();
    void theStateComesBackWithEveryShow();
    void windowsCarryPelornsIcon();
};

void TestX11Windows::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), "xcb");
    QGuiApplication::setWindowIcon(ShellWindows::appIcon());
}

void TestX11Windows::windowsStayOutOfTheTaskBar_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("panel") << 0;
    QTest::newRow("floating window") << 1;
    QTest::newRow("About") << 2;
}

void TestX11Windows::windowsStayOutOfTheTaskBar()
{
    QFETCH(int, kind);
    std::unique_ptr<QQuickWindow> window(kind == 0   ? ShellWindows::createMenuPanel()
                                         : kind == 1 ? ShellWindows::createFloatingWindow()
                                                     : ShellWindows::createAboutWindow());
    QVERIFY(!ShellWindows::isShownAsTask(window.get()));
    window->show();
    QTRY_VERIFY(isMapped(window.get()));
    const QList<QByteArray> state = X11Windows::netWmState(window.get());
    QVERIFY2(state.contains(skipTaskbar), state.join(' ').constData());
    QVERIFY(state.contains(skipPager));
    // Not kept on top by a window flag: the panel and About open raised, and the shell asks
    // the window manager to keep the floating window above once it shows. Nothing asks for
    // the non-standard state window managers warn about.
    QVERIFY2(!state.contains("_NET_WM_STATE_ABOVE"), state.join(' ').constData());
    QVERIFY(!state.contains("_NET_WM_STATE_STAYS_ON_TOP"));
}

void TestX11Windows::aTaskWindowIsListed()
{
    // The floating window when it is the only way in (no tray).
    std::unique_ptr<QQuickWindow> window(ShellWindows::createFloatingWindow());
    ShellWindows::setShownAsTask(window.get(), true);
    QVERIFY(ShellWindows::isShownAsTask(window.get()));
    window->show();
    QTRY_VERIFY(isMapped(window.get()));
    const QList<QByteArray> state = X11Windows::netWmState(window.get());
    QVERIFY(!state.contains(skipTaskbar));
    QVERIFY(!state.contains(skipPager));
}

void TestX11Windows::theStateComesBackWithEveryShow()
{
    std::unique_ptr<QQuickWindow> window(ShellWindows::createMenuPanel());
    window->show();
    QTRY_VERIFY(isMapped(window.get()));
    window->hide();
    QTRY_VERIFY(!isMapped(window.get()));
    // The window manager drops the state of a window it withdraws.
    xcb_delete_property(connection(), xcb_window_t(window->winId()), atom("_NET_WM_STATE"));
    xcb_flush(connection());
    QVERIFY(!X11Windows::netWmState(window.get()).contains(skipTaskbar));

    window->show();
    QTRY_VERIFY(isMapped(window.get()));
    QVERIFY(X11Windows::netWmState(window.get()).contains(skipTaskbar));
    QVERIFY(X11Windows::netWmState(window.get()).contains(skipPager));
}

void TestX11Windows::windowsCarryPelornsIcon()
{
    std::unique_ptr<QQuickWindow> window(ShellWindows::createAboutWindow());
    window->show();
    QTRY_VERIFY(isMapped(window.get()));
    // Width, height and pixels of each size: the 16 px image alone takes 2 + 256 units.
    QVERIFY(propertyLength(window.get(), "_NET_WM_ICON") > 2 + 16 * 16);
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariable(stageVariable) != "inside")
        return runOnAnXServer(argc, argv);
    QGuiApplication app(argc, argv);
    TestX11Windows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11windows.moc"
