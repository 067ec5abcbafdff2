// The translations Pelorn ships, as the program loads them: the language a locale picks, the
// layout direction that follows, plural forms and the relative ages the lists show.
#include "app/NotificationPopups.h"
#include "app/Translations.h"
#include "store/RelativeAge.h"

#include <QApplication>
#include <QDateTime>
#include <QTest>

// Qt Test runs each private slot as a test; a slot with a matching _data slot runs once per row
// that the _data slot adds, reading that row's columns with QFETCH.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void everyLanguageIsShipped();
    void localePicksLanguage_data();
    void localePicksLanguage();
    void pluralForms_data();
    void pluralForms();
    void relativeAge_data();
    void relativeAge();
    void olderThanYesterdayIsADate();
    void phoneTextIsNeverAFormat();
};

// Runs after every test function, so each test starts from the C default locale and US English,
// whatever the previous test installed.
void TestTranslations::cleanup()
{
    // olderThanYesterdayIsADate changes the default QLocale as well as the translations, so both
    // are reset here.
    QLocale::setDefault(QLocale::c());
    Translations::install(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestTranslations::everyLanguageIsShipped()
{
    const QStringList expected{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"),
                               QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("he"),
                               QStringLiteral("it"), QStringLiteral("ja"), QStringLiteral("pt_BR"),
                               QStringLiteral("ru"), QStringLiteral("zh_CN")};
    // QCOMPARE on QStringList checks the order too, so a new language must be added to this list
    // at the same position that shipped() returns it.
    QCOMPARE(Translations::shipped(), expected);
}

void TestTranslations::localePicksLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("quit");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("English") << "en_US" << "Quit Pelorn" << Qt::LeftToRight;
    QTest::newRow("German") << "de_DE" << "Pelorn beenden" << Qt::LeftToRight;
    // A regional variant with no file of its own still gets its language: de_AT expects the de_DE
    // text.
    QTest::newRow("German of Austria, by its language") << "de_AT" << "Pelorn beenden"
                                                        << Qt::LeftToRight;
    QTest::newRow("French of Canada") << "fr_CA" << "Quitter Pelorn" << Qt::LeftToRight;
    QTest::newRow("Portuguese of Brazil") << "pt_BR" << "Sair do Pelorn" << Qt::LeftToRight;
    QTest::newRow("Chinese, simplified") << "zh_CN" << "退出 Pelorn" << Qt::LeftToRight;
    QTest::newRow("Japanese") << "ja_JP" << "Pelorn を終了" << Qt::LeftToRight;
    QTest::newRow("Arabic, right to left") << "ar_EG" << "إنهاء Pelorn" << Qt::RightToLeft;
    QTest::newRow("Hebrew, right to left") << "he_IL" << "יציאה מ־Pelorn" << Qt::RightToLeft;
    // Polish is not in the shipped list, so the row expects the untranslated English source text
    // and left-to-right layout.
    QTest::newRow("a language not shipped: English") << "pl_PL" << "Quit Pelorn"
                                                     << Qt::LeftToRight;
}

void TestTranslations::localePicksLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, quit);
    QFETCH(Qt::LayoutDirection, direction);
    Translations::install(QLocale(locale));
    // Looks up the tray menu's quit entry under the "TrayIcon" context; with no matching
    // translation Qt returns the source text unchanged.
    QCOMPARE(QCoreApplication::translate("TrayIcon", "Quit Pelorn"), quit);
    // The layout direction follows the installed language; only the Arabic and Hebrew rows expect
    // RightToLeft.
    QCOMPARE(QGuiApplication::layoutDirection(), direction);
}

// Counted texts take the language's own plural forms, English's too.
void TestTranslations::pluralForms_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("body");
    QTest::newRow("English, one") << "en_US" << 1 << "1 new notification from Chat";
    QTest::newRow("English, many") << "en_US" << 7 << "7 new notifications from Chat";
    QTest::newRow("German, one") << "de_DE" << 1 << "1 neue Benachrichtigung von Chat";
    QTest::newRow("German, many") << "de_DE" << 3 << "3 neue Benachrichtigungen von Chat";
    QTest::newRow("Russian, 1") << "ru_RU" << 1 << "1 новое уведомление от Chat";
    QTest::newRow("Russian, 3") << "ru_RU" << 3 << "3 новых уведомления от Chat";
    QTest::newRow("Russian, 5") << "ru_RU" << 5 << "5 новых уведомлений от Chat";
    // Russian picks its form from the last digits: 21 takes the same form as 1, while 3 and 5 take
    // two other forms.
    QTest::newRow("Russian, 21") << "ru_RU" << 21 << "21 новое уведомление от Chat";
    QTest::newRow("Arabic, 2") << "ar_EG" << 2 << "إشعاران جديدان من Chat";
    QTest::newRow("Arabic, 3") << "ar_EG" << 3 << "3 إشعارات جديدة من Chat";
    // Arabic uses a different form for each of 2, 3, 11 and 100; the row for 2 has no numeral at
    // all.
    QTest::newRow("Arabic, 11") << "ar_EG" << 11 << "11 إشعارًا جديدًا من Chat";
    QTest::newRow("Arabic, 100") << "ar_EG" << 100 << "100 إشعار جديد من Chat";
    QTest::newRow("Japanese, any") << "ja_JP" << 4 << "Chat から 4 件の新しい通知";
}

void TestTranslations::pluralForms()
{
    QFETCH(QString, locale);
    QFETCH(int, count);
    QFETCH(QString, body);
    Translations::install(QLocale(locale));
    // Only the body of the popup content is checked; the same "Chat" name is passed in every row.
    QCOMPARE(NotificationPopups::summaryContent(count, QStringLiteral("Chat"), 1).body, body);
}

void TestTranslations::relativeAge_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    // A negative age means a time after now. Both it and NaN fall back to "now" instead of
    // producing a negative or invalid count.
    QTest::newRow("future") << "en_US" << -30.0 << "now";
    QTest::newRow("not a number") << "en_US" << qQNaN() << "now";
    // The thresholds are exclusive: 59.9 s is still "now" and 60 s is "1 min". Likewise 3599 s
    // gives 59 min and 86399 s gives 23 h.
    QTest::newRow("59 s") << "en_US" << 59.9 << "now";
    QTest::newRow("60 s") << "en_US" << 60.0 << "1 min ago";
    QTest::newRow("59 min") << "en_US" << 3599.0 << "59 min ago";
    QTest::newRow("1 h") << "en_US" << 3600.0 << "1 h ago";
    QTest::newRow("23 h") << "en_US" << 86399.0 << "23 h ago";
    QTest::newRow("German, now") << "de_DE" << 10.0 << "jetzt";
    QTest::newRow("German, 5 min") << "de_DE" << 300.0 << "vor 5 Min.";
    QTest::newRow("Russian, 2 h") << "ru_RU" << 7200.0 << "2 ч назад";
    QTest::newRow("Arabic, 1 min") << "ar_EG" << 60.0 << "منذ دقيقة";
    QTest::newRow("Arabic, 5 min") << "ar_EG" << 300.0 << "منذ 5 دقائق";
    QTest::newRow("Hebrew, 1 h") << "he_IL" << 3600.0 << "לפני שעה";
    QTest::newRow("Chinese, 3 h") << "zh_CN" << 3 * 3600.0 << "3 小时前";
}

void TestTranslations::relativeAge()
{
    QFETCH(QString, locale);
    QFETCH(double, seconds);
    QFETCH(QString, text);
    Translations::install(QLocale(locale));
    // A fixed now keeps the rows independent of the clock. The row's seconds are the age: for 300,
    // relativeAge(now - 300, now) gives "5 min ago".
    const double now = 1'700'000'000;
    QCOMPARE(::relativeAge(now - seconds, now), text);
}

// A day or more back: "yesterday" on the calendar's day before, then the date as the
// language writes it short.
void TestTranslations::olderThanYesterdayIsADate()
{
    // From 17 March 08:00 to 18 March 12:00 is 28 hours. That is more than a day, yet it falls on
    // the previous calendar day, so the expected text is "yesterday"; 11 March is seven days back
    // and shows as a date.
    const QDateTime noon(QDate(2026, 3, 18), QTime(12, 0));
    const double now = double(noon.toSecsSinceEpoch());
    const QDateTime yesterdayMorning(QDate(2026, 3, 17), QTime(8, 0));
    const QDateTime lastWeek(QDate(2026, 3, 11), QTime(8, 0));

    Translations::install(QLocale(QStringLiteral("en_US")));
    // The expected dates follow each language's short format: month first for en_US and day first
    // for de_DE.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QCOMPARE(::relativeAge(double(yesterdayMorning.toSecsSinceEpoch()), now), "yesterday");
    QCOMPARE(::relativeAge(double(lastWeek.toSecsSinceEpoch()), now), "3/11/26");

    Translations::install(QLocale(QStringLiteral("de_DE")));
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    QCOMPARE(::relativeAge(double(yesterdayMorning.toSecsSinceEpoch()), now), "gestern");
    QCOMPARE(::relativeAge(double(lastWeek.toSecsSinceEpoch()), now), "11.03.26");

    // Far outside the calendar: a date at its end, not an overflow.
    QVERIFY(!::relativeAge(-1e300, now).isEmpty());
}

// The phone's title and text fill a translated pattern; their own %1 stays as it came.
void TestTranslations::phoneTextIsNeverAFormat()
{
    // French puts " : " between the title and the text.
    Translations::install(QLocale(QStringLiteral("fr_FR")));
    PhoneNotification notification;
    notification.appName = QStringLiteral("Chat");
    notification.title = QStringLiteral("50%1 off");
    notification.text = QStringLiteral("%2 and %1");
    // The expected body keeps "%1" and "%2" literal, so the title and text are inserted as plain
    // values and never read as placeholders.
    QCOMPARE(NotificationPopups::content(notification).body, "50%1 off : %2 and %1");
}

int main(int argc, char *argv[])
{
    // A QApplication is needed because the tests read the GUI application's layout direction.
    QApplication app(argc, argv);
    TestTranslations test;
    // Passes the command line on to Qt Test, so a single function or data row can be chosen when
    // running.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
