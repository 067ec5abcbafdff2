#include "app/MessageBoxAlertPresenter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The message box that shows alerts, driven while it runs modally.
class TestMessageBoxAlerts : public QObject
{
    Q_OBJECT

private slots:
    void textsFromOutsideStayPlain();
};

void TestMessageBoxAlerts::textsFromOutsideStayPlain()
{
    // What a tampered or careless manifest could put into the update alert.
    Alert alert;
    alert.messageText = QStringLiteral("Pelorn <b>9.0</b> is available!");
    alert.informativeText = QStringLiteral(
        "A new version of Pelorn is ready to download.\n\n"
        "<a href=\"file:///etc/passwd\">notes</a> & a<b <img src=x>");
    alert.buttons = {QStringLiteral("Download Update"), QStringLiteral("Remind Me Later"),
                     QStringLiteral("Skip This Version")};

    QStringList shown;
    QList<Qt::TextFormat> formats;
    bool sawBox = false;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        sawBox = true;
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            shown.append(label->text());
            formats.append(label->textFormat());
        }
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == QStringLiteral("Remind Me Later"))
                button->click();
        }
    });

    MessageBoxAlertPresenter presenter;
    QCOMPARE(presenter.runModal(alert), 1);
    QVERIFY(sawBox);
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.contains(alert.messageText));
    QVERIFY(shown.contains(alert.informativeText));
    QCOMPARE(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
}

QTEST_MAIN(TestMessageBoxAlerts)
#include "tst_messageboxalerts.moc"
