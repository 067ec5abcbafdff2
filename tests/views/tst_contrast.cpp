// Contrast of the views' colours (WCAG 2.1 AA): text at 4.5:1, icons and focus rings at 3:1,
// on each surface they sit on, for light and dark desktop palettes and the floating window's
// dark style. Theme is read through a QML engine as the views see it.
#include "views/ViewHost.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

double luminance(const QColor &c)
{
    const auto lin = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor s = c.toRgb();
    return 0.2126 * lin(s.redF()) + 0.7152 * lin(s.greenF()) + 0.0722 * lin(s.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A translucent colour as it shows over an opaque one.
QColor over(const QColor &c, const QColor &background)
{
    const double a = c.alphaF();
    const auto mix = [a](double top, double bottom) { return top * a + bottom * (1 - a); };
    return QColor::fromRgbF(float(mix(c.redF(), background.redF())),
                            float(mix(c.greenF(), background.greenF())),
                            float(mix(c.blueF(), background.blueF())));
}

QPalette desktopPalette(const QString &window, const QString &text, const QString &base,
                        const QString &highlight)
{
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, QColor(window));
        palette.setColor(group, QPalette::WindowText, QColor(text));
        palette.setColor(group, QPalette::Text, QColor(text));
        palette.setColor(group, QPalette::Base, QColor(base));
        palette.setColor(group, QPalette::Highlight, QColor(highlight));
        palette.setColor(group, QPalette::HighlightedText, QColor(base));
    }
    return palette;
}

struct Look
{
    const char *name;
    QPalette palette;
    bool darkStyle;
};

QList<Look> looks()
{
    return {
        {"Qt light", desktopPalette("#efefef", "#000000", "#ffffff", "#308cc6"), false},
        {"Breeze light", desktopPalette("#eff0f1", "#232629", "#ffffff", "#3daee9"), false},
        {"Adwaita light", desktopPalette("#fafafa", "#2e3436", "#ffffff", "#3584e4"), false},
        {"Breeze dark", desktopPalette("#202326", "#fcfcfc", "#141618", "#3daee9"), false},
        {"Adwaita dark", desktopPalette("#242424", "#ffffff", "#1e1e1e", "#3584e4"), false},
        {"dark style", desktopPalette("#efefef", "#000000", "#ffffff", "#308cc6"), true},
    };
}

struct Pair
{
    const char *foreground;
    const char *background;
    double least;
};

// Theme's colours and what they sit on.
const Pair pairs[] = {
    // Text: app names, times, counts, the status line, hints, placeholders, the address.
    {"secondary", "window", 4.5},
    {"secondary", "rowBackground", 4.5},
    {"secondary", "controlBackground", 4.5},
    {"secondary", "raisedBackground", 4.5},
    {"tertiary", "window", 4.5},
    {"tertiary", "rowBackground", 4.5},
    {"tertiary", "controlBackground", 4.5},
    {"tertiary", "raisedBackground", 4.5},
    // "Call in progress" on the window under the banner's faint green.
    {"greenText", "window", 4.5},
    // Icon buttons at rest, the disclosure arrows, the search field's symbols.
    {"restingIcon", "window", 3},
    {"restingIcon", "rowBackground", 3},
    {"restingIcon", "controlBackground", 3},
    {"restingIcon", "raisedBackground", 3},
    // Focus rings and the selected filter.
    {"accent", "window", 3},
    {"accent", "rowBackground", 3},
    {"accent", "controlBackground", 3},
    {"primary", "window", 4.5},
    // About's grey text, from its own window's palette.
    {"aboutSecondary", "aboutWindow", 4.5},
};

} // namespace

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void formula_data();
    void formula();
    void themePairs_data();
    void themePairs();
};

// The ratio against the values WCAG's own examples and tools give.
void TestContrast::formula_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor("#808080") << QColor("#808080") << 1.0;
    QTest::newRow("#767676 passes") << QColor("#767676") << QColor(Qt::white) << 4.54;
    QTest::newRow("#777777 fails") << QColor("#777777") << QColor(Qt::white) << 4.48;
    QTest::newRow("#3daee9 on white") << QColor("#3daee9") << QColor(Qt::white) << 2.49;
    QTest::newRow("half black over white") << over(QColor(0, 0, 0, 128), Qt::white)
                                           << QColor(Qt::white) << 4.0;
}

void TestContrast::formula()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QCOMPARE(std::round(contrast(a, b) * 100) / 100, ratio);
    QCOMPARE(std::round(contrast(b, a) * 100) / 100, ratio);
}

void TestContrast::themePairs_data()
{
    QTest::addColumn<int>("look");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");
    QTest::addColumn<double>("least");
    const QList<Look> all = looks();
    for (int i = 0; i < all.size(); ++i) {
        for (const Pair &pair : pairs) {
            QTest::addRow("%s: %s on %s", all[i].name, pair.foreground, pair.background)
                << i << QString::fromLatin1(pair.foreground)
                << QString::fromLatin1(pair.background) << pair.least;
        }
    }
}

void TestContrast::themePairs()
{
    QFETCH(int, look);
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    QFETCH(double, least);
    const Look chosen = looks().at(look);
    QGuiApplication::setPalette(chosen.palette);

    QQmlEngine engine;
    ViewHost::registerViews();
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Pelorn.Views\n"
                      "QtObject {\n"
                      "    readonly property QtObject theme: Theme\n"
                      "    readonly property color aboutSecondary: Theme.readable(\n"
                      "        Theme.palette.windowText, 0.55, 4.5, [Theme.palette.window])\n"
                      "    readonly property color aboutWindow: Theme.palette.window\n"
                      "}",
                      QUrl(QStringLiteral("qrc:/ContrastProbe.qml")));
    const std::unique_ptr<QObject> holder(component.create());
    QVERIFY2(holder, qPrintable(component.errorString()));
    auto *theme = holder->property("theme").value<QObject *>();
    QVERIFY(theme);
    theme->setProperty("darkStyleShown", chosen.darkStyle);

    // Theme's colours, or one the probe works out as a view does.
    const QObject *owner = holder->property(qPrintable(foreground)).isValid() ? holder.get() : theme;
    const QColor fore = owner->property(qPrintable(foreground)).value<QColor>();
    const QObject *under = holder->property(qPrintable(background)).isValid() ? holder.get() : theme;
    const QColor back = under->property(qPrintable(background)).value<QColor>();
    QVERIFY(back.isValid() && fore.isValid());
    // Surfaces are opaque over the window; a translucent one is laid over it first.
    const QColor window = theme->property("window").value<QColor>();
    const QColor surface = over(back, window);
    const double ratio = contrast(over(fore, surface), surface);
    QVERIFY2(ratio >= least, qPrintable(QStringLiteral("%1 (%2) on %3 (%4): %5:1, below %6:1")
                                            .arg(foreground, fore.name(QColor::HexArgb),
                                                 background, surface.name())
                                            .arg(ratio, 0, 'f', 2)
                                            .arg(least)));
    theme->setProperty("darkStyleShown", false);
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
