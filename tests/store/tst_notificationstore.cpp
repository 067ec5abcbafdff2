#include <QTest>

class Placeholder : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Placeholder)
#include "tst_notificationstore.moc"
