// Renders every view in its characteristic states, in a light and a dark palette, to PNG
// files: pelorn_gallery OUTPUT_DIR [SCENE_PATTERN]. Reviewers look at the panel through these
// pictures; a pattern (a regular expression) renders only the scenes whose names match.

#include "FakeActions.h"
#include "MemoryPreferences.h"
#include "StoreFixture.h"
#include "TestingModule.h"

#include "app/AppDelegate.h"
#include "app/MessageBoxAlertPresenter.h"
#include "app/ShellWindows.h"
#include "app/StatusIconPainter.h"
#include "app/Translations.h"
#include "update/UpdateAlerts.h"
#include "store/PeerApprovals.h"
#include "views/ContentViewModel.h"
#include "views/ViewHost.h"
#include "views/WindowSettings.h"

#include <QApplication>
#include <QMessageBox>
#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

// Sets the same fifteen roles that setControlsPalette copies to the controls. A role added here
// reaches the views only if it is also added to that function's table.
QPalette lightPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xf3, 0xf3, 0xf5));
    p.setColor(QPalette::WindowText, QColor(0x1d, 0x1d, 0x1f));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xf0, 0xf0, 0xf2));
    p.setColor(QPalette::Text, QColor(0x1d, 0x1d, 0x1f));
    p.setColor(QPalette::Button, QColor(0xfa, 0xfa, 0xfb));
    p.setColor(QPalette::ButtonText, QColor(0x1d, 0x1d, 0x1f));
    p.setColor(QPalette::Highlight, QColor(0x2f, 0x7d, 0xe1));
    p.setColor(QPalette::HighlightedText, Qt::white);
    // The placeholder colour is the text colour at half alpha, so it takes its shade from whatever
    // it is drawn over.
    p.setColor(QPalette::PlaceholderText, QColor(0x1d, 0x1d, 0x1f, 0x80));
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xf0));
    p.setColor(QPalette::ToolTipText, QColor(0x1d, 0x1d, 0x1f));
    p.setColor(QPalette::Mid, QColor(0xc8, 0xc8, 0xcc));
    p.setColor(QPalette::Dark, QColor(0xa0, 0xa0, 0xa6));
    p.setColor(QPalette::Light, Qt::white);
    return p;
}

// Sets the same roles as lightPalette, plus Disabled-group colours for WindowText and ButtonText.
// setControlsPalette copies only the Active group, so those two reach only code that reads the
// application palette.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2d));
    p.setColor(QPalette::WindowText, QColor(0xec, 0xec, 0xee));
    p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    p.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x29));
    p.setColor(QPalette::Text, QColor(0xec, 0xec, 0xee));
    p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
    p.setColor(QPalette::ButtonText, QColor(0xec, 0xec, 0xee));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x8f, 0xe6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(0xec, 0xec, 0xee, 0x80));
    p.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3e));
    p.setColor(QPalette::ToolTipText, QColor(0xec, 0xec, 0xee));
    p.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x55));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    p.setColor(QPalette::Light, QColor(0x55, 0x55, 0x5a));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x84));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x84));
    return p;
}

// Gives the window's controls `palette`, as a desktop's platform theme gives them the
// desktop's: a palette set on the application alone does not reach them.
void setControlsPalette(QQuickWindow &window, const QPalette &palette)
{
    // The window's "palette" property is read as an object; if the window has none, the controls
    // are left as they are.
    auto *target = window.property("palette").value<QObject *>();
    if (!target)
        return;
    const std::pair<const char *, QPalette::ColorRole> roles[] = {
        {"window", QPalette::Window}, {"windowText", QPalette::WindowText},
        {"base", QPalette::Base}, {"alternateBase", QPalette::AlternateBase},
        {"text", QPalette::Text}, {"button", QPalette::Button},
        {"buttonText", QPalette::ButtonText}, {"highlight", QPalette::Highlight},
        {"highlightedText", QPalette::HighlightedText},
        {"placeholderText", QPalette::PlaceholderText}, {"toolTipBase", QPalette::ToolTipBase},
        {"toolTipText", QPalette::ToolTipText}, {"mid", QPalette::Mid},
        {"dark", QPalette::Dark}, {"light", QPalette::Light},
    };
    // Each role is written to the property of the same name, always from the Active colour group.
    for (const auto &[name, role] : roles)
        target->setProperty(name, palette.color(QPalette::Active, role));
}

// One rendered state of one view. render builds a fresh store and settings for every call, runs
// prepare on them, creates the content with the properties, shows the window, and only then runs
// interact.
struct Scene
{
    QString name;
    ViewHost::Content content = ViewHost::Content::panel;
    // The window size in pixels; the scenes change it only for the floating, pairing-request and
    // about views.
    QSize size{380, 460};
    // Runs before the view host exists, so the store data and window style are already in place
    // when the content is created.
    std::function<void(StoreFixture &, WindowSettings &)> prepare;
    // The content's initial properties, and "pendingPeers": addresses of devices that wait
    // for the user's answer ("pairingPeers": that asked while the pairing screen showed;
    // "recentApprovals": approved a moment ago).
    QVariantMap properties;
    // Runs once the content shows (hover, typing, opening the popover).
    std::function<void(QQuickWindow &, QQuickItem &)> interact;
    // The content gets no pairing data: the pairing screen waits for its code.
    bool withoutPairingData = false;
};

// A picture that is not a view of the engine (the tray icon, the alerts), drawn in the
// palette given.
struct Picture
{
    QString name;
    // Gets the palette of the pass being rendered and returns the image that main saves.
    std::function<QImage(const QPalette &)> draw;
};

// `top` drawn over the opaque `bottom`.
QColor over(const QColor &top, const QColor &bottom)
{
    // Blends each channel by the top colour's alpha and returns an opaque colour. Example: white
    // at alpha 0.75 over black gives 0.75 grey in each channel.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// The "reply" flag marks this action as the one that opens a reply field.
QVariantMap replyAction(const QString &label = "Reply")
{
    return {{"id", "reply"}, {"label", label}, {"reply", true}};
}

// The shared data behind most scenes: five notifications from three apps, with m1 pinned, plus two
// screenshots. Scenes look up rows by these ids (for example "row:c2" and "group:com.mail"), so
// renaming an id breaks their interactions without any error.
void threeApps(StoreFixture &f)
{
    f.setConnected(true);
    f.setListening(true);
    f.setBattery(87, true);
    f.post({{"id", "m1"}, {"appName", "Mail"}, {"appPackage", "com.mail"},
            {"title", "Quarterly report"}, {"text", "Hi! The numbers are in. Can you have a "
             "look before the meeting on Thursday? The summary is attached."}, {"age", 7200}});
    f.post({{"id", "s1"}, {"appName", "Slate"}, {"appPackage", "com.slate"},
            {"title", "Flight to Lisbon"}, {"text", "Boarding at gate 14 starts in 40 minutes."},
            {"age", 3000}, {"url", "https://example.com/trip/8841"}});
    f.post({{"id", "c1"}, {"appName", "Chat"}, {"appPackage", "com.chat"},
            {"title", "Noor"}, {"text", "Are we still on for lunch?"}, {"age", 1500},
            {"actions", QVariantList{replyAction(), QVariantMap{{"id", "read"},
                                                              {"label", "Mark read"}}}}});
    f.post({{"id", "m2"}, {"appName", "Mail"}, {"appPackage", "com.mail"},
            {"title", "Your order has shipped"}, {"text", "Track it with the link below."},
            {"age", 600}, {"url", "https://example.com/track"}});
    f.post({{"id", "c2"}, {"appName", "Chat"}, {"appPackage", "com.chat"},
            {"title", "Sam"}, {"text", "Sent a photo"}, {"age", 30},
            {"actions", QVariantList{replyAction()}}});
    f.togglePin("m1");
    f.addScreenshot("Screenshot_20261212_184512.png", 5400);
    f.addScreenshot("Screenshot_20261213_010203_Maps.png", 20);
}

// Searches depth-first and pre-order by objectName, starting with the root itself. It returns the
// first match, or nullptr when no item has the name.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Scrolls the list so that the named row shows near its top.
void reveal(QQuickItem &root, const QString &name)
{
    // The list is looked up before the row, but scrolling needs both of them, and if either is
    // missing the function does nothing.
    QQuickItem *list = findItem(&root, "notificationList");
    // Groups out of sight are made between frames: wait for this one.
    (void)QTest::qWaitFor([&] { return findItem(&root, name) != nullptr; }, 2000);
    QQuickItem *item = findItem(&root, name);
    if (!list || !item)
        return;
    auto *content = list->property("contentItem").value<QQuickItem *>();
    // The row's position is taken in the list's content coordinates, so that it can be used
    // directly as contentY. Subtracting 36 leaves 36 pixels of list above the row.
    const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
    list->setProperty("contentY", y - 36);
    // A short wait lets the list lay out the rows brought into view before anyone reads their
    // positions.
    QTest::qWait(50);
}

void hover(QQuickWindow &window, QQuickItem &root, const QString &name)
{
    reveal(root, name);
    if (QQuickItem *item = findItem(&root, name)) {
        // The target point is 60% across the row and 20 pixels below its top, in scene
        // coordinates.
        const QPointF centre = item->mapToScene(QPointF(item->width() * 0.6, 20));
        // A move to where the pointer already is (the same scene in the other palette) is
        // no move at all: come from elsewhere.
        QTest::mouseMove(&window, QPoint(1, 1));
        QTest::mouseMove(&window, centre.toPoint());
    }
}

// The window takes the keyboard, as a panel the user opened does.
void activate(QQuickWindow &window)
{
    // The window needs activation before key clicks reach the focused item. A failure is only
    // logged and the scene goes on.
    window.requestActivate();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("The window did not become active");
    QTest::qWait(50);
}

// Puts the keyboard focus on the named row, as the arrow keys would.
void focusRow(QQuickItem &root, const QString &name)
{
    reveal(root, name);
    if (QQuickItem *item = findItem(&root, name))
        item->forceActiveFocus();
    QTest::qWait(50);
}

// Rests the pointer on the named item long enough for its tooltip to show.
void hoverForTooltip(QQuickWindow &window, QQuickItem &root, const QString &name)
{
    // Like hover, the pointer first goes to (1,1) so that the move onto the item counts as a real
    // move. The 900 ms wait gives the tooltip time to appear.
    if (QQuickItem *item = findItem(&root, name)) {
        QTest::mouseMove(&window, QPoint(1, 1));
        QTest::mouseMove(&window, item->mapToScene(QPointF(item->width() / 2,
                                                          item->height() / 2)).toPoint());
        QTest::qWait(900);
    }
}

// The list is built anew on each call, so every pass gets fresh lambdas. Scene names become file
// names, and they are what both the command-line pattern and the translated-scene expression in
// main match against, so renaming a scene changes its file and can drop it from the translated
// set.
QList<Scene> scenes()
{
    QList<Scene> list;
    // The braced values follow Scene's field order: name, content, size, prepare, properties,
    // interact, and optionally withoutPairingData.
    list.append({"panel-empty", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     f.setConnected(true);
                     f.setBattery(64, false);
                 }, {}, {}});
    list.append({"panel-pairing", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { f.setListening(true); }, {}, {}});
    list.append({"panel-offline", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &, WindowSettings &) {}, {}, {}});
    list.append({"panel-list", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { threeApps(f); }, {}, {}});
    list.append({"panel-hover", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { threeApps(f); }, {},
                 [](QQuickWindow &w, QQuickItem &r) { hover(w, r, "row:c2"); }});
    list.append({"panel-hover-pinned", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { threeApps(f); }, {},
                 [](QQuickWindow &w, QQuickItem &r) { hover(w, r, "row:m1"); }});
    list.append({"panel-replying", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { threeApps(f); },
                 {{"replyNotificationId", "c2"}},
                 [](QQuickWindow &w, QQuickItem &r) {
                     reveal(r, "row:c2");
                     // Typed as a user types: into the field that has the keyboard focus.
                     w.requestActivate();
                     if (!QTest::qWaitForWindowActive(&w))
                         qWarning("The window did not become active");
                     // Iterating a QByteArray gives its characters without the terminating null,
                     // so exactly the visible text is typed.
                     for (const char c : QByteArray("On my way!"))
                         QTest::keyClick(&w, c);
                 }});
    // The keyboard's focus: on a row (Down from the first), on a row's reply button (Right
    // from the row), in a reply field opened with Ctrl+R.
    list.append({"panel-keyboard-row", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { threeApps(f); }, {},
                 [](QQuickWindow &w, QQuickItem &) {
                     activate(w);
                     QTest::keyClick(&w, Qt::Key_Down);
                     QTest::keyClick(&w, Qt::Key_Down);
                 }});
    list.append({"panel-keyboard-actionbar", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { threeApps(f); }, {},
                 [](QQuickWindow &w, QQuickItem &r) {
                     activate(w);
                     focusRow(r, "row:c1");
                     QTest::keyClick(&w, Qt::Key_Right);
                 }});
    list.append({"panel-keyboard-reply", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { threeApps(f); }, {},
                 [](QQuickWindow &w, QQuickItem &r) {
                     activate(w);
                     focusRow(r, "row:c2");
                     QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
                     QTest::qWait(300);
                     for (const char c : QByteArray("See you at 1"))
                         QTest::keyClick(&w, c);
                     // On to the send button, whose ring shows on the accent.
                     QTest::keyClick(&w, Qt::Key_Tab);
                 }});
    list.append({"banner-keyboard", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     threeApps(f);
                     f.setCall("ringing", "+44 20 7946 0958", "Ada Lovelace");
                 }, {},
                 [](QQuickWindow &w, QQuickItem &r) {
                     activate(w);
                     // Tab onto Accept, as the keyboard reaches it.
                     if (QQuickItem *decline = findItem(&r, "declineButton"))
                         decline->forceActiveFocus(Qt::TabFocusReason);
                     QTest::keyClick(&w, Qt::Key_Tab);
                 }});
    list.append({"panel-search", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     threeApps(f);
                     f.typedStore()->setSearchText("lunch");
                 }, {}, {}});
    list.append({"panel-search-nothing", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     threeApps(f);
                     f.typedStore()->setSearchText("zebra");
                 }, {}, {}});
    list.append({"banner-ringing", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     threeApps(f);
                     f.setCall("ringing", "+44 20 7946 0958", "Ada Lovelace");
                 }, {}, {}});
    list.append({"banner-ringing-unknown", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     threeApps(f);
                     f.setCall("ringing");
                 }, {}, {}});
    list.append({"banner-offhook", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     threeApps(f);
                     f.setCall("offhook");
                 }, {}, {}});
    list.append({"banner-missed", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     threeApps(f);
                     f.setCall("missed", "+44 20 7946 0958", "Ada Lovelace");
                 }, {}, {}});
    list.append({"panel-filter", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     threeApps(f);
                     f.toggleBlocked("com.slate");
                 }, {},
                 [](QQuickWindow &, QQuickItem &r) {
                     r.setProperty("showFilterSettings", true);
                 }});
    // One floating scene per window style; only glass is made translucent (opacity 0.75). The
    // lambda captures `style = style` because a structured binding cannot be captured directly in
    // C++17.
    for (const auto &[name, style] : {std::pair{"light", WindowSettings::Style::light},
                                      {"glass", WindowSettings::Style::glass},
                                      {"dark", WindowSettings::Style::dark}}) {
        list.append({QStringLiteral("floating-%1").arg(name), ViewHost::Content::floating,
                     {400, 480},
                     [style = style](StoreFixture &f, WindowSettings &s) {
                         threeApps(f);
                         s.setStyle(style);
                         s.setOpacity(style == WindowSettings::Style::glass ? 0.75 : 1.0);
                     }, {}, {}});
    }
    // Disconnected but still listening, so the floating view shows its disconnected state with the
    // store's notifications still present.
    list.append({"floating-disconnected", ViewHost::Content::floating, {400, 480},
                 [](StoreFixture &f, WindowSettings &) {
                     threeApps(f);
                     f.setConnected(false);
                     f.setListening(true);
                 }, {}, {}});
    list.append({"panel-peer-request", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { threeApps(f); },
                 {{"pendingPeers", QStringList{"192.168.1.57"}}}, {}});
    // A device that asked while the code showed, one asking again from new hardware, and
    // one approved a moment ago.
    list.append({"pairing-requests", ViewHost::Content::panel, {380, 560},
                 [](StoreFixture &f, WindowSettings &) {
                     f.setConnected(false);
                     f.setListening(true);
                 },
                 {{"pairingPeers", QStringList{"192.168.1.57"}},
                  {"recentApprovals", QStringList{"192.168.1.23"}}}, {}});
    // The about view gets its version and build only through properties; the store stays empty.
    list.append({"about", ViewHost::Content::about, {320, 340},
                 [](StoreFixture &, WindowSettings &) {},
                 {{"version", "1.0.0"}, {"build", "42"}}, {}});
    list.append({"panel-stress", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     f.setConnected(true);
                     f.setBattery(9, false);
                     // The phrase is 27 characters long, so 370 repeats give a 9990-character
                     // title and body; the app name is 29 × 20 = 580 characters.
                     const QString longText = QString("Lorem ipsum dolor sit amet ").repeated(370);
                     f.post({{"id", "x1"}, {"appName", QString("A very long application name ")
                                                       .repeated(20)},
                             {"appPackage", "com.long"}, {"title", longText},
                             {"text", longText}, {"url", "not a url at all"}});
                     f.post({{"id", "x2"}, {"appName", "برنامه"}, {"appPackage", "com.rtl"},
                             {"title", "سلام دنیا، این یک پیام آزمایشی است"},
                             {"text", "متن طولانی از راست به چپ\nبا شکست خط"}});
                     f.post({{"id", "x3"}, {"appName", "🎉 Party"}, {"appPackage", "com.emoji"},
                             {"title", "Z̵͉̈a̴̰͝l̷̢̛g̸͎̈o̶̩͝ 🎂🎈👩‍👩‍👧‍👦"},
                             {"text", "line one\nline two\nline three\nline four"}});
                 }, {}, {}});
    list.append({"panel-bluetooth", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     threeApps(f);
                     f.setConnected(true, true);
                 }, {}, {}});
    list.append({"panel-find-phone", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     threeApps(f);
                     f.typedStore()->setFindingPhone(true);
                 }, {},
                 [](QQuickWindow &w, QQuickItem &r) { hoverForTooltip(w, r, "findPhoneButton"); }});
    // The final true sets withoutPairingData, so the host gets no view model and the pairing
    // screen stays in its waiting state.
    list.append({"panel-pairing-spinner", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { f.setListening(true); }, {}, {},
                 true});
    list.append({"panel-one-notification", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     f.setConnected(true);
                     f.setBattery(42, false);
                     f.post({{"id", "o1"}, {"appName", "Chat"}, {"appPackage", "com.chat"},
                             {"title", "Noor"}, {"text", "Are we still on for lunch?"},
                             {"age", 120}});
                 }, {}, {}});
    list.append({"panel-seven-screenshots", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     f.setConnected(true);
                     f.post({{"id", "o1"}, {"appName", "Chat"}, {"appPackage", "com.chat"},
                             {"title", "Noor"}, {"text", "Look at these"}, {"age", 60}});
                     f.post({{"id", "o2"}, {"appName", "Mail"}, {"appPackage", "com.mail"},
                             {"title", "Receipt"}, {"text", "Thanks for your order"},
                             {"age", 30}});
                     // Seven screenshots, with the loop counter in each name and i × 700 as the
                     // second argument, from 4900 for i = 7 down to 700 for i = 1.
                     for (int i = 7; i >= 1; --i)
                         f.addScreenshot(QStringLiteral("Screenshot_2026121%1_0900.png").arg(i),
                                         i * 700);
                 }, {}, {}});
    list.append({"panel-no-apps", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { f.setConnected(true); }, {},
                 [](QQuickWindow &, QQuickItem &r) {
                     r.setProperty("showFilterSettings", true);
                 }});
    list.append({"banner-missed-number-only", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     threeApps(f);
                     f.setCall("missed", "+44 20 7946 0958");
                 }, {}, {}});
    list.append({"banner-missed-no-caller", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) {
                     threeApps(f);
                     f.setCall("missed");
                 }, {}, {}});
    // The state is a string literal captured by pointer; it is wrapped as QLatin1String both for
    // the name and for setCall.
    for (const char *state : {"ringing", "offhook", "missed"}) {
        list.append({QStringLiteral("floating-banner-%1").arg(QLatin1String(state)),
                     ViewHost::Content::floating, {400, 480},
                     [state](StoreFixture &f, WindowSettings &) {
                         threeApps(f);
                         f.setCall(QLatin1String(state), "+44 20 7946 0958", "Ada Lovelace");
                     }, {}, {}});
    }
    list.append({"floating-empty", ViewHost::Content::floating, {400, 480},
                 [](StoreFixture &f, WindowSettings &) {
                     f.setConnected(true);
                     f.setBattery(64, false);
                 }, {}, {}});
    list.append({"panel-hover-link", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { threeApps(f); }, {},
                 [](QQuickWindow &w, QQuickItem &r) {
                     // Rows far out of sight are out of the scene until their group nears.
                     reveal(r, "group:com.mail");
                     hover(w, r, "row:m2");
                 }});
    list.append({"panel-collapsed-group", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { threeApps(f); }, {},
                 [](QQuickWindow &, QQuickItem &r) {
                     // If the root has no "expansion" object, nothing is toggled and the view
                     // renders unchanged.
                     if (auto *expansion = r.property("expansion").value<QObject *>())
                         QMetaObject::invokeMethod(expansion, "toggle",
                                                   Q_ARG(QString, QStringLiteral("com.chat")));
                 }});
    list.append({"panel-tooltip", ViewHost::Content::panel, {380, 460},
                 [](StoreFixture &f, WindowSettings &) { threeApps(f); }, {},
                 [](QQuickWindow &w, QQuickItem &r) { hoverForTooltip(w, r, "detachButton"); }});
    return list;
}

// The tray icon in each of its states, at a tray's usual size and enlarged, on a bar of the
// palette's window colour (a light bar in the light palette, a dark one in the dark).
QImage statusIcons(const QPalette &palette)
{
    using namespace StatusIconPainter;
    // Every icon is drawn in the palette's window text colour, whatever bar it is then placed on.
    const QColor ink = palette.color(QPalette::WindowText);
    const auto idle = [ink](int size) {
        // Falls back to the drawn image when artworkImage returns a null image.
        const QImage artwork = artworkImage(size);
        return artwork.isNull() ? fallbackImage(size, ink) : artwork;
    };
    struct State
    {
        QString name;
        std::function<QImage(int)> draw;
        Badge badge;
    };
    // Eight states, in the order they appear from left to right.
    const QList<State> states{
        {"Idle", idle, Badge::none},
        {"Unread", idle, Badge::red},
        {"Ringing 1", [ink](int size) { return ringingFrame(0, size, ink); }, Badge::green},
        {"Ringing 2", [ink](int size) { return ringingFrame(1, size, ink); }, Badge::green},
        {"Ringing 3", [ink](int size) { return ringingFrame(2, size, ink); }, Badge::green},
        {"Ringing 4", [ink](int size) { return ringingFrame(3, size, ink); }, Badge::green},
        {"In call", idle, Badge::green},
        {"Missed", [ink](int size) { return missedCallImage(size, ink); }, Badge::orange},
    };
    // The icon is drawn in the palette's text colour whatever the bar it lands on: a tray
    // host does not say. Both a light and a dark bar, as on GNOME's top bar, XFCE or sway.
    const int cell = 60;
    // Each state takes a 60-pixel-wide column and each bar a 110-pixel band. The 22-pixel icon
    // sits at band top + 8 and is centred at x + 19, the 48-pixel icon at top + 38 and x + 6, and
    // the 16-pixel label at top + 90. The image is 8 × 60 by 2 × 110 pixels.
    const int band = 110;
    const QList<QColor> bars{QColor(0xf2, 0xf2, 0xf2), QColor(0x33, 0x33, 0x33)};
    // The new image is not initialised, but the bands filled below together cover every pixel.
    QImage image(cell * int(states.size()), band * int(bars.size()),
                 QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QFont font = QGuiApplication::font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (int b = 0; b < bars.size(); ++b) {
        const int top = b * band;
        painter.fillRect(QRect(0, top, image.width(), band), bars[b]);
        for (int i = 0; i < states.size(); ++i) {
            const State &state = states[i];
            const int x = i * cell;
            QImage small = state.draw(22);
            // The badge is drawn separately onto each size, after the icon is drawn.
            drawBadge(small, state.badge);
            painter.drawImage(QPoint(x + (cell - 22) / 2, top + 8), small);
            QImage large = state.draw(48);
            drawBadge(large, state.badge);
            painter.drawImage(QPoint(x + (cell - 48) / 2, top + 38), large);
            // The label is white on a dark bar (lightness below 0.5) and black on a light one.
            painter.setPen(bars[b].lightnessF() < 0.5 ? Qt::white : Qt::black);
            painter.drawText(QRect(x, top + 90, cell, 16), Qt::AlignCenter, state.name);
        }
    }
    return image;
}

// An alert as the shell shows it.
QImage alertPicture(const Alert &alert)
{
    // The box comes from the same presenter the shell uses. It is polished and resized to its
    // contents before the grab, so the picture has the box's natural size.
    const std::unique_ptr<QMessageBox> box = MessageBoxAlertPresenter::createBox(alert);
    box->ensurePolished();
    box->adjustSize();
    return box->grab().toImage();
}

QList<Picture> pictures()
{
    // Sample update data for the update alert picture.
    PlatformInfo update;
    update.version = QStringLiteral("1.4.0");
    update.releaseNotes = QStringLiteral("Replies from the floating window.\nFaster pairing.");
    update.downloadUrl = QStringLiteral("https://example.com/pelorn-1.4.0.deb");
    update.fileSize = QStringLiteral("12.4 MB");
    // The two alert pictures ignore their palette argument. Their look changes between passes only
    // through the application palette that main sets before drawing them.
    return {
        {"status-icon", statusIcons},
        {"alert-welcome",
         [](const QPalette &) { return alertPicture(AppDelegate::welcomeAlert()); }},
        {"alert-update", [update](const QPalette &) {
             return alertPicture(UpdateAlerts::updateAvailable(update));
         }},
    };
}

// Renders one scene and saves it as "<scene>-<suffix>.png" in outputDir. It returns false when the
// content cannot be created, the window is not exposed, or the file cannot be saved. Each call
// builds its own store, actions and settings, while the view model is shared by every call.
bool render(const Scene &scene, const QString &palette, const QString &outputDir,
            ContentViewModel &viewModel)
{
    StoreFixture fixture;
    FakeActions actions;
    WindowSettings settings;
    scene.prepare(fixture, settings);
    // The host gets no view model when withoutPairingData is set.
    ViewHost host(fixture.typedStore(), scene.withoutPairingData ? nullptr : &viewModel,
                  &actions, &settings);
    MemoryPreferences approvalPreferences;
    PeerApprovals approvals(approvalPreferences);
    // Connection ids start at 1 and go up across all three lists, so no two requests in one render
    // share an id.
    quint64 connection = 0;
    for (const QString &address : scene.properties.value("pendingPeers").toStringList())
        approvals.connectionOpened(++connection, address);
    // Pending peers connect while the pairing screen is hidden and pairing peers connect while it
    // is shown, so PeerApprovals receives the two groups under different conditions. Recent
    // approvals are then approved by address, and no connection is opened for them.
    approvals.setPairingScreenVisible(true);
    for (const QString &address : scene.properties.value("pairingPeers").toStringList())
        approvals.connectionOpened(++connection, address);
    approvals.setPairingScreenVisible(false);
    for (const QString &address : scene.properties.value("recentApprovals").toStringList())
        approvals.approve(address);
    host.setPeerApprovals(&approvals);

    QQuickWindow window;
    window.resize(scene.size);
    // A desktop behind the window, so that translucent styles show as such.
    const QColor desktop = palette == QLatin1String("dark") ? QColor(0x24, 0x3b, 0x55)
                                                            : QColor(0x9e, 0xc1, 0xde);
    window.setColor(desktop);
    // Copies the application palette, which main sets before each pass, into the window's
    // controls.
    setControlsPalette(window, QGuiApplication::palette());
    if (scene.content == ViewHost::Content::floating) {
        // Styled as the shell styles its floating window (the dark style brings its own
        // palette), with the window's translucent background laid over the desktop.
        ShellWindows::applyWindowStyle(settings.style(), settings.opacity(), &window);
        // The style may leave the window colour translucent. Blending it over the desktop colour
        // gives the opaque colour that the window is painted with.
        window.setColor(over(window.color(), desktop));
    }
    QQuickItem *root = host.createContent(scene.content, &window, scene.properties);
    if (!root)
        return false;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    // Interactions run only after the window is exposed, because they depend on item positions and
    // on activation.
    if (scene.interact)
        scene.interact(window, *root);
    // Lets the animations of hover, reply field and popover settle.
    QTest::qWait(450);
    const QImage image = window.grabWindow();
    // Example: scene "panel-list" in the German pass is saved as "panel-list-light-de.png".
    const QString file = QDir(outputDir).filePath(scene.name + '-' + palette + ".png");
    if (!image.save(file))
        return false;
    qInfo().noquote() << file;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // The software scene graph backend lets grabWindow work without a GPU. The offscreen platform
    // is used unless the environment names one.
    qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QTest's pointer helpers take the application for a widgets one when widgets are linked.
    QApplication app(argc, argv);
    // The desktop's UI font, as on a desktop whose font has the weights the views use
    // (regular, medium, semibold, bold). Debian's default, DejaVu Sans, has only regular and
    // bold: its semibold titles would show as bold.
    if (QFontDatabase::hasFamily(QStringLiteral("Inter")))
        QGuiApplication::setFont(QFont(QStringLiteral("Inter")));
    else
        qWarning("Inter is not installed (fonts-inter): the pictures show the default font");
    // The output directory defaults to "gallery" relative to the working directory. The result of
    // mkpath is not checked, so a failure shows up later as failed saves.
    const QString outputDir = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                       : QStringLiteral("gallery");
    QDir().mkpath(outputDir);
    // An empty pattern matches every name. The pattern is not anchored, so "panel-hover" also
    // selects "panel-hover-pinned" and "panel-hover-link".
    const QRegularExpression only(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    registerViewTestingTypes();
    // In the language of the environment (LANG), as the program would be.
    Translations::install();

    MemoryPreferences preferences;
    // The view model gets a fixed address and host name, so that every pairing screen shows the
    // same code. Every render shares this one view model.
    ContentViewModel viewModel(preferences,
                               {[] { return std::optional<QString>("192.168.1.42"); },
                                [] { return QStringLiteral("Workstation"); },
                                {}},
                               std::chrono::hours(1));
    // Waits up to ten seconds for the QR code that the pairing scenes show, and exits with status
    // 1 if none is made.
    if (!QTest::qWaitFor([&] { return viewModel.hasQrCode(); }, 10000)) {
        qCritical("No QR code was made");
        return 1;
    }

    int failures = 0;
    // The application palette is set before the pass starts, because render copies it into each
    // window and the alert pictures read it.
    for (const auto &[name, palette] : {std::pair{"light", lightPalette()},
                                        {"dark", darkPalette()}}) {
        QGuiApplication::setPalette(palette);
        for (const Scene &scene : scenes()) {
            if (!only.match(scene.name).hasMatch())
                continue;
            // A failed scene is counted and rendering goes on with the rest.
            if (!render(scene, QString::fromLatin1(name), outputDir, viewModel)) {
                qCritical().noquote() << "Could not render" << scene.name << name;
                ++failures;
            }
        }
        for (const Picture &picture : pictures()) {
            if (!only.match(picture.name).hasMatch())
                continue;
            const QString file = QDir(outputDir).filePath(picture.name + '-'
                                                          + QLatin1String(name) + ".png");
            if (!picture.draw(palette).save(file)) {
                qCritical().noquote() << "Could not render" << picture.name << name;
                ++failures;
            } else {
                qInfo().noquote() << file;
            }
        }
    }
    // The views in a left-to-right and a right-to-left translation: nothing cut off, and
    // the Arabic mirrored. The language's own number and date formats come with it.
    const QRegularExpression translated(QStringLiteral(
        "^(panel-(list|hover|pairing|empty|filter|replying|seven-screenshots|peer-request)"
        "|banner-(ringing|offhook|missed)|floating-(light|dark)|about)$"));
    // Translated scenes are rendered only in the light palette.
    QGuiApplication::setPalette(lightPalette());
    for (const char *language : {"de_DE", "ar_EG"}) {
        const QLocale locale(QString::fromLatin1(language));
        // The default locale is set along with the translations, so number and date formats follow
        // the language.
        QLocale::setDefault(locale);
        Translations::install(locale);
        // The file suffix uses only the language part of the locale name, giving "light-de" and
        // "light-ar".
        const QString suffix = QStringLiteral("light-") + locale.name().section('_', 0, 0);
        for (const Scene &scene : scenes()) {
            if (!translated.match(scene.name).hasMatch() || !only.match(scene.name).hasMatch())
                continue;
            if (!render(scene, suffix, outputDir, viewModel)) {
                qCritical().noquote() << "Could not render" << scene.name << language;
                ++failures;
            }
        }
    }
    // Exits with status 1 if any scene or picture failed, after everything else has been rendered.
    return failures == 0 ? 0 : 1;
}
