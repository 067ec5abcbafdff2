#include <QTest>
class Placeholder : public QObject { Q_OBJECT private slots: void p() {} };
QTEST_GUILESS_MAIN(Placeholder)
#include "tst_websocketserver.moc"
