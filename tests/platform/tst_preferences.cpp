#include "platform/SettingsPreferences.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void valuesKeepTheirKindAcrossReopening();
    void aValueOfAnotherKindReadsAsAbsent_data();
    void aValueOfAnotherKindReadsAsAbsent();
    void defaultFileLivesUnderTheXdgConfigFolder();
};

void TestPreferences::valuesKeepTheirKindAcrossReopening()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("prefs.conf");
    {
        SettingsPreferences p(file);
        p.setText("t", "hello / wörld");
        p.setBoolean("b", true);
        p.setNumber("n", 1.5e9 + 0.25);
        p.setData("d", QByteArray("[\"a\",\"b\"]"));
        p.setText("empty", QString());
    }
    SettingsPreferences p(file);
    QCOMPARE(p.text("t"), QString("hello / wörld"));
    QCOMPARE(p.boolean("b"), true);
    QCOMPARE(p.number("n"), 1.5e9 + 0.25);
    QCOMPARE(p.data("d"), QByteArray("[\"a\",\"b\"]"));
    QCOMPARE(p.text("empty"), QString());
    QVERIFY(!p.text("missing"));
    p.remove("t");
    QVERIFY(!p.text("t"));
}

void TestPreferences::aValueOfAnotherKindReadsAsAbsent_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("text") << "text";
    QTest::newRow("bool") << "bool";
    QTest::newRow("number") << "number";
    QTest::newRow("data") << "data";
}

void TestPreferences::aValueOfAnotherKindReadsAsAbsent()
{
    QFETCH(QString, stored);
    QTemporaryDir dir;
    SettingsPreferences p(dir.filePath("prefs.conf"));
    if (stored == "text")
        p.setText("k", "true");
    else if (stored == "bool")
        p.setBoolean("k", true);
    else if (stored == "number")
        p.setNumber("k", 1);
    else
        p.setData("k", "1");

    QCOMPARE(p.text("k").has_value(), stored == "text");
    QCOMPARE(p.boolean("k").has_value(), stored == "bool");
    QCOMPARE(p.number("k").has_value(), stored == "number");
    QCOMPARE(p.data("k").has_value(), stored == "data");
}

void TestPreferences::defaultFileLivesUnderTheXdgConfigFolder()
{
    SettingsPreferences p;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY2(p.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")), qPrintable(p.fileName()));
    QVERIFY(p.fileName().startsWith(config));
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
