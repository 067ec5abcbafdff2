/*
 * Tests the tray application's shell windows: the WindowPlacement functions, which turn a tray
 * anchor rectangle and a screen's full and available geometry into window positions, and the
 * ShellWindows factories that build the floating window and the menu panel and apply a style to
 * them. Placement cases run against a synthetic 1920 × 1080 screen whose available area leaves out
 * a 30-pixel panel on one edge, or against named multi-screen layouts from layout(). The last case
 * draws the StatusIconPainter call glyphs. It checks them by counting pixels and by measuring
 * contrast against a light bar and a dark bar.
 */
#include "app/ShellWindows.h"
#include "app/StatusIconPainter.h"
#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <cmath>
#include <QLineF>
#include <QPainter>

#include <memory>

using WindowPlacement::Edge;

namespace {

// A 1920 × 1080 screen; the available geometry leaves out a 30-pixel panel at `edge`.
struct Screen
{
    QRect geometry;
    QRect available;
};

// Builds one screen's full and available geometry; the return after the switch is reached only for
// an Edge outside the four cases, and gives an available area equal to the whole screen, like a
// screen without a panel.
Screen screenWithPanel(Edge edge)
{
    const QRect geometry(0, 0, 1920, 1080);
    switch (edge) {
    case Edge::top:
        return {geometry, geometry.adjusted(0, 30, 0, 0)};
    case Edge::bottom:
        return {geometry, geometry.adjusted(0, 0, 0, -30)};
    case Edge::left:
        return {geometry, geometry.adjusted(30, 0, 0, 0)};
    case Edge::right:
        return {geometry, geometry.adjusted(0, 0, -30, 0)};
    }
    return {geometry, geometry};
}

// A 1×1 rectangle at a pointer position, the anchor form these tests use when only a point is
// known rather than an icon's geometry.
QRect pointer(int x, int y)
{
    return {x, y, 1, 1};
}

// Screen layouts by name, the primary screen first.
QList<WindowPlacement::ScreenArea> layout(const QString &name)
{
    // Reuses the single-screen helper so that named layouts and the Edge-based cases describe the
    // same 30-pixel panels.
    const auto withPanel = [](Edge edge) {
        const Screen s = screenWithPanel(edge);
        return WindowPlacement::ScreenArea{s.geometry, s.available};
    };
    if (name == "top")
        return {withPanel(Edge::top)};
    if (name == "bottom")
        return {withPanel(Edge::bottom)};
    if (name == "left")
        return {withPanel(Edge::left)};
    if (name == "right")
        return {withPanel(Edge::right)};
    // Bars that reserve no room (Wayland bars seen from XWayland).
    if (name == "no struts")
        return {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}};
    // A 1440p screen right of the primary one, with nothing reserved on it.
    if (name == "two screens")
        return {withPanel(Edge::top),
                {QRect(1920, 0, 2560, 1440), QRect(1920, 0, 2560, 1440)}};
    // A smaller screen left of the primary one, with its own bottom bar.
    if (name == "second on the left")
        return {withPanel(Edge::top),
                {QRect(-1280, 0, 1280, 1024), QRect(-1280, 0, 1280, 994)}};
    // An unknown name gives an empty list, meaning no screens; every name the trayAnchor rows use
    // appears above.
    return {};
}

} // namespace

// Each slot with a _data partner runs once per row that partner adds; QTest calls the _data
// function first, and QFETCH reads the row's columns by name and type.
class TestShellWindows : public QObject
{
    Q_OBJECT

private slots:
    void callGlyphsReadOnLightAndDarkBars_data();
    void callGlyphsReadOnLightAndDarkBars();
    // Placement, as pure functions.
    void panelPosition_data();
    void panelPosition();
    void floatingPosition_data();
    void floatingPosition();
    void trayAnchor_data();
    void trayAnchor();
    void trayEdgeWithoutPanels_data();
    void trayEdgeWithoutPanels();

    // The windows themselves.
    void floatingWindowSizeLimits();
    void styleBackground_data();
    void styleBackground();
    void darkPaletteComesAndGoesWithTheStyle();
    void panelIsFramelessTranslucentAndOffTheTaskBar();
    void appIconIsTheShippedArtwork();
};

// The expected points follow one rule through the rows: centre the 380 × 460 panel on the anchor
// along the panel's edge, put it flush against the available area on that edge, then clamp it into
// the available area. For "top, near the right edge", 1905 − 190 = 1715 would spill over, so x is
// clamped to 1920 − 380 = 1540. For "left, near the bottom", 1070 − 230 = 840 is clamped to 1080 −
// 460 = 620.
void TestShellWindows::panelPosition_data()
{
    QTest::addColumn<int>("panelEdge");
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QPoint>("expected");

    // The panel size that panelPosition() passes, and which the numbers in the rows are worked out
    // for.
    const QSize p(380, 460);
    // Top panel: below the pointer, centred on it.
    QTest::newRow("top, middle") << int(Edge::top) << pointer(1000, 12)
                                 << QPoint(1000 - p.width() / 2, 30);
    QTest::newRow("top, near the right edge")
        << int(Edge::top) << pointer(1905, 12) << QPoint(1920 - 380, 30);
    QTest::newRow("top, near the left edge") << int(Edge::top) << pointer(8, 12) << QPoint(0, 30);
    // Bottom panel: above the pointer, never off-screen.
    QTest::newRow("bottom, middle") << int(Edge::bottom) << pointer(1000, 1065)
                                    << QPoint(810, 1050 - 460);
    QTest::newRow("bottom, near the right edge")
        << int(Edge::bottom) << pointer(1910, 1065) << QPoint(1540, 590);
    QTest::newRow("bottom, near the left edge")
        << int(Edge::bottom) << pointer(3, 1065) << QPoint(0, 590);
    // Side panels: beside the pointer, vertically centred, inside the screen.
    QTest::newRow("left, middle") << int(Edge::left) << pointer(15, 500) << QPoint(30, 270);
    QTest::newRow("left, near the bottom")
        << int(Edge::left) << pointer(15, 1070) << QPoint(30, 1080 - 460);
    QTest::newRow("right, middle") << int(Edge::right) << pointer(1905, 500)
                                   << QPoint(1890 - 380, 270);
    QTest::newRow("right, near the top") << int(Edge::right) << pointer(1905, 5)
                                         << QPoint(1510, 0);
    // An icon geometry the host reported (XEmbed): touching the icon, centred on it.
    QTest::newRow("top, icon geometry") << int(Edge::top) << QRect(1700, 3, 24, 24)
                                        << QPoint(1711 - 190, 30);
    // QRect(100, 1053, 24, 24) has centre x 111, because QRect's right edge is 123, and 111 − 190
    // = −79 is clamped to 0. The top icon row above uses the same centre rule: 1700 + 11 = 1711,
    // minus half the width.
    QTest::newRow("bottom, icon geometry") << int(Edge::bottom) << QRect(100, 1053, 24, 24)
                                           << QPoint(0, 590);
}

// Each row is checked twice: trayEdge must name the edge whose strip the screen reserves, and the
// panel at the expected point must lie wholly inside the available area, so it never overlaps the
// reserved strip.
void TestShellWindows::panelPosition()
{
    QFETCH(int, panelEdge);
    QFETCH(QRect, anchor);
    QFETCH(QPoint, expected);
    const Screen screen = screenWithPanel(Edge(panelEdge));
    QCOMPARE(WindowPlacement::trayEdge(anchor, screen.geometry, screen.available),
             Edge(panelEdge));
    const QPoint at = WindowPlacement::panelPosition({380, 460}, anchor, screen.geometry,
                                                     screen.available);
    QCOMPARE(at, expected);
    QVERIFY(screen.available.contains(QRect(at, QSize(380, 460))));
}

// The floating window is 400 × 480. With an anchor inside the available area, it is centred on the
// anchor and placed 4 pixels below it: QRect(1000, 100, 24, 24) has centre x 1011 and bottom 123,
// which gives x = 1011 − 200 = 811 and y = 124 + 4 = 128. With no anchor, it sits 20 pixels in
// from the available area's top-right corner: 1920 − 400 − 20 = 1500 and 30 + 20 = 50.
void TestShellWindows::floatingPosition_data()
{
    QTest::addColumn<int>("panelEdge");
    QTest::addColumn<std::optional<QRect>>("anchor");
    QTest::addColumn<QPoint>("expected");

    // The pointer lies on the tray's panel; the window keeps 8 pixels from the panel and
    // from the screen's edges.
    QTest::newRow("top, middle: centred, below the panel")
        << int(Edge::top) << std::optional(pointer(1000, 12)) << QPoint(800, 30 + 8);
    QTest::newRow("top, near the right edge: 8 inside")
        << int(Edge::top) << std::optional(pointer(1910, 12)) << QPoint(1920 - 400 - 8, 38);
    QTest::newRow("top, near the left edge: 8 inside")
        << int(Edge::top) << std::optional(pointer(4, 12)) << QPoint(8, 38);
    QTest::newRow("bottom: above the panel")
        << int(Edge::bottom) << std::optional(pointer(1000, 1065))
        << QPoint(800, 1050 - 480 - 8);
    QTest::newRow("right, near the bottom")
        << int(Edge::right) << std::optional(pointer(1905, 1070))
        << QPoint(1890 - 400 - 8, 1080 - 480 - 8);
    // An icon the host placed inside the available area: 4 pixels below it.
    QTest::newRow("icon geometry inside the available area, 4 below")
        << int(Edge::top) << std::optional(QRect(1000, 100, 24, 24)) << QPoint(811, 128);
    QTest::newRow("no anchor: top-right corner")
        << int(Edge::top) << std::optional<QRect>() << QPoint(1920 - 420, 30 + 20);
}

void TestShellWindows::floatingPosition()
{
    QFETCH(int, panelEdge);
    QFETCH(std::optional<QRect>, anchor);
    QFETCH(QPoint, expected);
    const Screen screen = screenWithPanel(Edge(panelEdge));
    QCOMPARE(WindowPlacement::floatingPosition({400, 480}, anchor, screen.geometry,
                                               screen.available),
             expected);
}

// The expected anchor shows which input trayAnchor trusts. The host's point wins when it lies on
// an edge that its screen reserves, or on any edge of a screen with nothing reserved. Otherwise
// the pointer is used if it lies on such an edge. Failing both, a corner of the primary (first)
// screen on its bar's side is used: 1919,0 for a top bar, 1919,1079 for a bottom bar, and 0,0 for
// a left bar.
void TestShellWindows::trayAnchor_data()
{
    QTest::addColumn<QString>("screens");
    // A null point: not known.
    QTest::addColumn<QPoint>("host");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("expected");

    // Null, so it reaches trayAnchor() as "not known" through the known() lambda in trayAnchor().
    const QPoint none;
    // Mid-screen on the primary and away from every edge, so it never counts as a click on a bar;
    // rows that use it expect either the host's point or a corner.
    const QPoint stalePointer(900, 500);
    // The host's position where it is on a bar.
    QTest::newRow("top bar") << "top" << QPoint(1700, 12) << stalePointer << QPoint(1700, 12);
    QTest::newRow("bottom bar") << "bottom" << QPoint(1700, 1065) << stalePointer
                                << QPoint(1700, 1065);
    QTest::newRow("left bar") << "left" << QPoint(15, 500) << stalePointer << QPoint(15, 500);
    QTest::newRow("right bar") << "right" << QPoint(1905, 500) << stalePointer
                               << QPoint(1905, 500);
    // 0,0 means the host does not know: the pointer when it is on the bar, else the corner.
    QTest::newRow("0,0, pointer on the bar")
        << "top" << QPoint(0, 0) << QPoint(1650, 10) << QPoint(1650, 10);
    QTest::newRow("0,0, pointer mid-screen: top-right corner")
        << "top" << QPoint(0, 0) << stalePointer << QPoint(1919, 0);
    QTest::newRow("0,0, no pointer, bottom bar: bottom-right corner")
        << "bottom" << QPoint(0, 0) << none << QPoint(1919, 1079);
    QTest::newRow("0,0, no pointer, left bar: top-left corner")
        << "left" << QPoint(0, 0) << none << QPoint(0, 0);
    // Bar-relative values: on a bottom bar they look like the top edge, where no bar is.
    QTest::newRow("bar-relative on a bottom bar, pointer on the bar")
        << "bottom" << QPoint(1700, 15) << QPoint(1690, 1070) << QPoint(1690, 1070);
    QTest::newRow("bar-relative on a bottom bar, stale pointer")
        << "bottom" << QPoint(1700, 15) << stalePointer << QPoint(1919, 1079);
    QTest::newRow("near an edge without a bar")
        << "top" << QPoint(1700, 1060) << none << QPoint(1919, 0);
    QTest::newRow("far from every edge") << "top" << QPoint(1700, 200) << none << QPoint(1919, 0);
    QTest::newRow("off every screen") << "top" << QPoint(-5, 2000) << none << QPoint(1919, 0);
    // Nothing reserved: any edge may hold the bar.
    QTest::newRow("no struts, bottom") << "no struts" << QPoint(1700, 1070) << stalePointer
                                       << QPoint(1700, 1070);
    QTest::newRow("no struts, mid-screen")
        << "no struts" << QPoint(900, 540) << none << QPoint(1919, 0);
    // Two screens.
    QTest::newRow("second screen, bottom edge")
        << "two screens" << QPoint(3000, 1430) << stalePointer << QPoint(3000, 1430);
    QTest::newRow("second screen, mid-screen: the primary's corner")
        << "two screens" << QPoint(3000, 700) << none << QPoint(1919, 0);
    QTest::newRow("screen left of the primary, its bottom bar")
        << "second on the left" << QPoint(-600, 1010) << stalePointer << QPoint(-600, 1010);
    QTest::newRow("screen left of the primary, its top edge (no bar there)")
        << "second on the left" << QPoint(-600, 10) << none << QPoint(1919, 0);
}

void TestShellWindows::trayAnchor()
{
    QFETCH(QString, screens);
    QFETCH(QPoint, host);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, expected);
    // QPoint(0, 0) and a default QPoint are both null, so a host that reports 0,0 reaches
    // trayAnchor as unknown, just like a missing pointer.
    const auto known = [](const QPoint &p) {
        return p.isNull() ? std::nullopt : std::optional<QPoint>(p);
    };
    const QRect anchor = WindowPlacement::trayAnchor(known(host), known(pointer),
                                                     layout(screens));
    // The anchor comes back as a 1×1 rectangle at the chosen point, the same form pointer()
    // builds.
    QCOMPARE(anchor, QRect(expected, QSize(1, 1)));
}

// Bars that reserve no room (Wayland bars seen from XWayland): the edge comes from where the
// click was alone.
void TestShellWindows::trayEdgeWithoutPanels_data()
{
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<int>("edge");
    // With the available area equal to the whole screen, the edge follows from the click alone. At
    // 1910,1069 the click is 9 pixels from the right edge and 10 from the bottom, yet the bottom
    // edge is expected; at 1915,8 the top edge beats the nearer right one.
    QTest::newRow("bottom-right corner, nearer the right edge")
        << QPoint(1910, 1069) << int(Edge::bottom);
    QTest::newRow("top-right corner") << QPoint(1915, 8) << int(Edge::top);
    QTest::newRow("bottom, middle") << QPoint(960, 1070) << int(Edge::bottom);
    QTest::newRow("left side, middle") << QPoint(5, 540) << int(Edge::left);
    QTest::newRow("right side, middle") << QPoint(1915, 540) << int(Edge::right);
}

void TestShellWindows::trayEdgeWithoutPanels()
{
    QFETCH(QPoint, click);
    QFETCH(int, edge);
    const QRect screen(0, 0, 1920, 1080);
    QCOMPARE(WindowPlacement::trayEdge(QRect(click, QSize(1, 1)), screen, screen), Edge(edge));
    // The panel (or the menu) then never covers the click.
    const QPoint at = WindowPlacement::panelPosition({380, 460}, QRect(click, QSize(1, 1)), screen,
                                                     screen);
    // Because nothing is reserved, only the choice of edge keeps the 380 × 460 panel clear of the
    // clicked point.
    QVERIFY(!QRect(at, QSize(380, 460)).contains(click));
}

// The floating window starts at 400 × 480, the size the floatingPosition rows assume, and can be
// resized only between the minimum and maximum checked here.
void TestShellWindows::floatingWindowSizeLimits()
{
    std::unique_ptr<QQuickWindow> window(ShellWindows::createFloatingWindow());
    QCOMPARE(window->size(), QSize(400, 480));
    QCOMPARE(window->minimumSize(), QSize(380, 300));
    QCOMPARE(window->maximumSize(), QSize(600, 800));
    QVERIFY(window->flags().testFlag(Qt::FramelessWindowHint));
}

// Expected colours traced per style. Light keeps the system Window colour and uses the opacity as
// alpha. Dark is a fixed near-black with alpha 0.9 × opacity, so 0.5 gives 0.45. Glass is white at
// alpha 0.001 whatever the opacity.
void TestShellWindows::styleBackground_data()
{
    QTest::addColumn<WindowSettings::Style>("style");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<QColor>("expected");

    QPalette system;
    system.setColor(QPalette::Window, QColor(200, 210, 220));
    QColor light(200, 210, 220);
    light.setAlphaF(0.7);
    QTest::newRow("light 0.7") << WindowSettings::Style::light << 0.7 << light;
    QTest::newRow("dark 0.5") << WindowSettings::Style::dark << 0.5
                              << QColor::fromRgbF(0.08, 0.08, 0.08, 0.45);
    QTest::newRow("dark 1.0") << WindowSettings::Style::dark << 1.0
                              << QColor::fromRgbF(0.08, 0.08, 0.08, 0.9);
    QTest::newRow("glass 1.0") << WindowSettings::Style::glass << 1.0
                               << QColor::fromRgbF(1, 1, 1, 0.001);
    QTest::newRow("glass 0.3") << WindowSettings::Style::glass << 0.3
                               << QColor::fromRgbF(1, 1, 1, 0.001);
}

void TestShellWindows::styleBackground()
{
    QFETCH(WindowSettings::Style, style);
    QFETCH(double, opacity);
    QFETCH(QColor, expected);
    QPalette system;
    system.setColor(QPalette::Window, QColor(200, 210, 220));
    const QColor colour = ShellWindows::backgroundColour(style, opacity, system);
    // Colour and alpha are compared separately: rgb() drops the alpha, and alpha is allowed 0.004,
    // about one step of an 8-bit channel (1/255 ≈ 0.0039).
    QCOMPARE(colour.rgb(), expected.rgb());
    QVERIFY2(qAbs(colour.alphaF() - expected.alphaF()) < 0.004,
             qPrintable(QString::number(colour.alphaF())));
    if (style == WindowSettings::Style::glass)
        QVERIFY(colour.alphaF() < 0.01);
}

// The dark palette tracks only the style applied last: dark followed by light removes it, and dark
// followed by glass ends without it.
void TestShellWindows::darkPaletteComesAndGoesWithTheStyle()
{
    std::unique_ptr<QQuickWindow> window(ShellWindows::createFloatingWindow());
    QVERIFY(!ShellWindows::hasDarkPalette(window.get()));

    ShellWindows::applyWindowStyle(WindowSettings::Style::dark, 0.5, window.get());
    QVERIFY(ShellWindows::hasDarkPalette(window.get()));
    // 0.45 × 255 = 114.75, so the window colour's 8-bit alpha is 115.
    QCOMPARE(window->color().alpha(), qRound(0.45 * 255));
    QVERIFY(qGray(window->color().rgb()) < 30);

    ShellWindows::applyWindowStyle(WindowSettings::Style::light, 0.5, window.get());
    QVERIFY(!ShellWindows::hasDarkPalette(window.get()));
    ShellWindows::applyWindowStyle(WindowSettings::Style::dark, 1.0, window.get());
    ShellWindows::applyWindowStyle(WindowSettings::Style::glass, 1.0, window.get());
    QVERIFY(!ShellWindows::hasDarkPalette(window.get()));
    // Glass's alpha of 0.001 is 0.255 in 8-bit terms, which rounds to 0.
    QCOMPARE(window->color().alpha(), 0);
}

void TestShellWindows::panelIsFramelessTranslucentAndOffTheTaskBar()
{
    std::unique_ptr<QQuickWindow> panel(ShellWindows::createMenuPanel());
    QCOMPARE(panel->size(), QSize(380, 460));
    QVERIFY(panel->flags().testFlag(Qt::FramelessWindowHint));
    // Raised when it opens and closed when it loses the focus, it needs no always-on-top
    // request (which some window managers warn about).
    QVERIFY(!panel->flags().testFlag(Qt::WindowStaysOnTopHint));
    // Tool windows stay out of the task bar.
    QCOMPARE(panel->flags() & Qt::WindowType_Mask, Qt::Tool);
    // A fully transparent window colour and an 8-bit alpha buffer in the surface format let the
    // panel's uncovered areas show what lies behind it.
    QCOMPARE(panel->color().alpha(), 0);
    QCOMPARE(panel->format().alphaBufferSize(), 8);
}

void TestShellWindows::appIconIsTheShippedArtwork()
{
    // No icon theme here has "pelorn": the artwork built in stands in, at every size shipped.
    const QIcon icon = ShellWindows::appIcon();
    QVERIFY(!icon.isNull());
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // %2 is substituted twice, so size 16 names .../hicolor/16x16/apps/pelorn.png. Without
        // PELORN_SOURCE_DIR the path points nowhere, the image is null, and the check below fails
        // and prints the path.
        const QString shipped = QString("%1/data/icons/hicolor/%2x%2/apps/pelorn.png")
                                    .arg(qEnvironmentVariable("PELORN_SOURCE_DIR"))
                                    .arg(size);
        const QImage expected = QImage(shipped).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!expected.isNull(), qPrintable(shipped));
        // A device pixel ratio of 1.0 asks for exactly size × size pixels whatever the screen's
        // scaling, and both images are converted to ARGB32 so QImage compares them pixel for
        // pixel.
        const QImage drawn =
            icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(drawn.size(), QSize(size, size));
        QCOMPARE(drawn, expected);
    }
}

namespace {

// Relative luminance as WCAG defines it. Each sRGB channel is linearised (values up to 0.03928 are
// divided by 12.92, larger ones go through the 2.4 power) and weighted 0.2126, 0.7152 and 0.0722.
// White gives 1 and black gives 0.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// WCAG contrast ratio, from 1 for equal luminance up to 21 for black on white (1.05 / 0.05); the
// order of the arguments doesn't matter.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Ten rows: glyphs 0 to 4, each with black ink and with light grey ink. The ink part of the row
// name comes from QColor::lightness, which is 0 for black and 240 for 0xf0f0f0.
void TestShellWindows::callGlyphsReadOnLightAndDarkBars_data()
{
    QTest::addColumn<int>("glyph"); // 0-3: ringing phases, 4: missed
    QTest::addColumn<QColor>("ink"); // the app palette's text colour
    for (const QColor &ink : {QColor(Qt::black), QColor(0xf0, 0xf0, 0xf0)}) {
        for (int glyph = 0; glyph <= 4; ++glyph) {
            QTest::addRow("%s, %s", glyph < 4 ? qPrintable(QString("ringing %1").arg(glyph))
                                              : "missed",
                          ink.lightness() < 128 ? "dark ink" : "light ink")
                << glyph << ink;
        }
    }
}

// The tray host says nothing of its bar's colour: a glyph drawn in the palette's text colour
// must still stand out on a light bar and on a dark one, beside the state's dot, uncut.
void TestShellWindows::callGlyphsReadOnLightAndDarkBars()
{
    QFETCH(int, glyph);
    QFETCH(QColor, ink);
    for (const int size : {22, 48}) {
        // Glyphs 0 to 3 are ringing animation frames and 4 is the missed-call image; both are
        // drawn at the tray size of 22 and at 48.
        const QImage image = glyph < 4 ? StatusIconPainter::ringingFrame(glyph, size, ink)
                                       : StatusIconPainter::missedCallImage(size, ink);
        // The rectangle the state's dot is drawn in; the loop below measures how much of the glyph
        // it would cover.
        const QRectF dot = StatusIconPainter::badgeRect(size);
        int drawn = 0;
        int underDot = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Pixels under alpha 64, a quarter of full, count as empty, so faint anti-aliasing
                // fringes neither add to the drawn count nor trip the edge check.
                if (qAlpha(image.pixel(x, y)) < 64)
                    continue;
                ++drawn;
                // A circle: its bounding box's inner part.
                if (dot.adjusted(1, 1, -1, -1).contains(x, y)
                    && QLineF(QPointF(x + 0.5, y + 0.5), dot.center()).length() < dot.width() / 2)
                    ++underDot;
                // Every counted pixel must keep off the outermost row and column, so no stroke is
                // cut off by the image bounds.
                QVERIFY2(x > 0 && y > 0 && x < size - 1 && y < size - 1,
                         qPrintable(QString("drawn at the edge, %1,%2 of %3").arg(x).arg(y).arg(size)));
            }
        }
        // More drawn pixels than the image is wide, so an almost empty image fails; at size 22
        // that means at least 23.
        QVERIFY(drawn > size);
        // Fewer than one drawn pixel in ten may lie under the dot's circle: 30 of 400 passes and
        // 40 of 400 fails.
        QVERIFY2(underDot * 10 < drawn, qPrintable(QString("%1 of %2 under the dot").arg(underDot).arg(drawn)));
        for (const QColor &bar : {QColor(0xf2, 0xf2, 0xf2), QColor(0x33, 0x33, 0x33)}) {
            // The glyph is composited over a solid bar colour, so a semi-transparent pixel is
            // judged by the colour a viewer would actually see.
            QImage onBar(image.size(), QImage::Format_ARGB32_Premultiplied);
            onBar.fill(bar);
            QPainter(&onBar).drawImage(0, 0, image);
            int standingOut = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x)
                    standingOut += contrast(onBar.pixelColor(x, y), bar) >= 3.0;
            }
            // More than a quarter of the drawn count must reach contrast 3 against the bar. The
            // loop covers the whole image, but uncovered pixels equal the bar and score 1, so only
            // glyph pixels can count.
            QVERIFY2(standingOut * 4 > drawn,
                     qPrintable(QString("size %1 on %2: %3 of %4 pixels stand out")
                                    .arg(size).arg(bar.name()).arg(standingOut).arg(drawn)));
        }
    }
}

// Supplies main(), which creates the application object the window tests need and runs every
// private slot in declaration order.
QTEST_MAIN(TestShellWindows)
#include "tst_shellwindows.moc"
