/*
 * Drives the message-box alert presenter through its modal and its non-modal path and checks what
 * a user would see. In the modal case a zero-delay timer fires inside the box's own event loop,
 * reads every label and clicks a button, so runModal can return. In the non-modal case the box is
 * looked up among the top-level widgets after show has returned, then clicked and watched until it
 * is destroyed.
 */
#include "app/MessageBoxAlertPresenter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The message box that shows alerts, driven while it runs modally.
class TestMessageBoxAlerts : public QObject
{
    Q_OBJECT

private slots:
    void textsFromOutsideStayPlain();
    void shownWithoutWaitingAndGoneWhenClosed();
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
    // A zero-delay single shot runs only once control is back in an event loop, which here is the
    // one runModal enters, so the lambda finds the box already up; without it runModal would block
    // the test for good.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        sawBox = true;
        for (QLabel *label : box->findChildren<QLabel *>()) {
            // Labels without text are skipped so that only the two alert texts count toward the
            // size of two checked below.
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
    // 1 is the position of "Remind Me Later" in alert.buttons, counting from 0, which is the
    // button the timer clicked.
    QCOMPARE(presenter.runModal(alert), 1);
    QVERIFY(sawBox);
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.contains(alert.messageText));
    QVERIFY(shown.contains(alert.informativeText));
    // Plain text in both labels keeps the tags, the link and the stray ampersand showing literally
    // instead of being read as rich text.
    QCOMPARE(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
}

void TestMessageBoxAlerts::shownWithoutWaitingAndGoneWhenClosed()
{
    Alert alert;
    alert.messageText = QStringLiteral("Welcome to <i>Pelorn</i>!");
    alert.informativeText = QStringLiteral("Nothing more to set up.");
    alert.buttons = {QStringLiteral("Got it")};

    MessageBoxAlertPresenter presenter;
    // Returns at once; the box stays on screen, holding up nothing.
    presenter.show(alert);
    QMessageBox *box = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<QMessageBox *>(widget); candidate && candidate->isVisible())
            box = candidate;
    }
    QVERIFY(box);
    QVERIFY(!box->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(box->text(), alert.messageText);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->buttons().size(), 1);

    QPointer<QMessageBox> held(box);
    box->buttons().first()->click();
    // A QPointer turns null only when the box is destroyed; QTRY_VERIFY keeps the event loop
    // running, which leaves room for a deferred deletion.
    QTRY_VERIFY(!held);
}

QTEST_MAIN(TestMessageBoxAlerts)
#include "tst_messageboxalerts.moc"
