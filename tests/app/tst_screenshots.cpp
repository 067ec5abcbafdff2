#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"

#include "app/ScreenshotSaver.h"
#include "store/NotificationStore.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>

namespace {

QByteArray png(Qt::GlobalColor colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under `root`, relative to it.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

class TestScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void folderIsInsidePictures();
    void savesWritesClipboardAndLists();
    void namesNeverLeaveTheFolder_data();
    void namesNeverLeaveTheFolder();
    void unusableNamesAreRejected_data();
    void unusableNamesAreRejected();
    void nonImageBytesAreSavedButNotCopied();
    void sameNameTwiceReplacesTheFileAndListsBoth();
    void twentyFirstDropsTheOldestEntryButNotItsFile();
    void failedWriteChangesNothingElse();

private:
    QString folder() const { return ScreenshotSaver::folder(); }

    std::unique_ptr<MemoryPreferences> m_preferences;
    std::unique_ptr<NotificationStore> m_store;
};

void TestScreenshots::init()
{
    // Each case starts from an empty home (the test runs with a home of its own).
    QDir(QDir::homePath()).removeRecursively();
    QDir().mkpath(QDir::homePath());
    m_preferences = std::make_unique<MemoryPreferences>();
    m_store = std::make_unique<NotificationStore>(*m_preferences);
    QGuiApplication::clipboard()->setText("before");
}

void TestScreenshots::folderIsInsidePictures()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QVERIFY(pictures.startsWith(QDir::homePath()));
    QCOMPARE(folder(), pictures + "/Pelorn");
}

void TestScreenshots::savesWritesClipboardAndLists()
{
    const QByteArray bytes = png(Qt::red);
    LogCapture log;

    ScreenshotSaver::save(bytes, "screenshot_1700000000.png", m_store.get());

    const QString path = folder() + "/screenshot_1700000000.png";
    QCOMPARE(readAll(path), bytes);
    QCOMPARE(log.lines(), QStringList{"Screenshot saved to " + path});
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    QVERIFY(clip->hasImage());
    QVERIFY(!clip->hasText());
    QCOMPARE(qvariant_cast<QImage>(clip->imageData()).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(m_store->recentScreenshots().size(), 1);
    QCOMPARE(m_store->recentScreenshots().first().fileName, "screenshot_1700000000.png");
    QCOMPARE(m_store->recentScreenshots().first().filePath, path);
}

void TestScreenshots::namesNeverLeaveTheFolder_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("saved");
    QTest::newRow("parent traversal") << "../../evil.png" << "evil.png";
    QTest::newRow("absolute path") << "/tmp/abs.png" << "abs.png";
    QTest::newRow("folder inside") << "sub/inner.png" << "inner.png";
    QTest::newRow("backslashes") << "..\\..\\win.png" << "win.png";
    QTest::newRow("dots inside a name are fine") << "a..b.png" << "a..b.png";
    QTest::newRow("hidden file name") << ".shot.png" << ".shot.png";
}

void TestScreenshots::namesNeverLeaveTheFolder()
{
    QFETCH(QString, received);
    QFETCH(QString, saved);
    const QByteArray bytes = png(Qt::blue);

    ScreenshotSaver::save(bytes, received, m_store.get());

    QCOMPARE(filesUnder(QDir::homePath()), QStringList{"Pictures/Pelorn/" + saved});
    QCOMPARE(readAll(folder() + "/" + saved), bytes);
    QCOMPARE(m_store->recentScreenshots().size(), 1);
    QCOMPARE(m_store->recentScreenshots().first().filePath, folder() + "/" + saved);
}

void TestScreenshots::unusableNamesAreRejected_data()
{
    QTest::addColumn<QString>("received");
    QTest::newRow("empty") << "";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("ends in dot dot") << "a/..";
    QTest::newRow("ends in a separator") << "shots/";
    QTest::newRow("NUL inside") << QString("a.png") + QChar(0) + "b";
}

void TestScreenshots::unusableNamesAreRejected()
{
    QFETCH(QString, received);
    LogCapture log;

    ScreenshotSaver::save(png(Qt::green), received, m_store.get());

    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().first().startsWith("Failed to save screenshot: "));
    QCOMPARE(filesUnder(QDir::homePath()), QStringList{});
    QVERIFY(m_store->recentScreenshots().isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), "before");
}

void TestScreenshots::nonImageBytesAreSavedButNotCopied()
{
    const QByteArray bytes = "plain text, not an image";
    ScreenshotSaver::save(bytes, "note.png", m_store.get());

    QCOMPARE(readAll(folder() + "/note.png"), bytes);
    QCOMPARE(m_store->recentScreenshots().size(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), "before");
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());
}

void TestScreenshots::sameNameTwiceReplacesTheFileAndListsBoth()
{
    ScreenshotSaver::save(png(Qt::red), "same.png", m_store.get());
    const QByteArray second = png(Qt::yellow);
    ScreenshotSaver::save(second, "same.png", m_store.get());

    QCOMPARE(readAll(folder() + "/same.png"), second);
    QCOMPARE(filesUnder(folder()), QStringList{"same.png"});
    const QList<ReceivedScreenshot> listed = m_store->recentScreenshots();
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed.at(0).filePath, listed.at(1).filePath);
    QVERIFY(listed.at(0).id != listed.at(1).id);
}

void TestScreenshots::twentyFirstDropsTheOldestEntryButNotItsFile()
{
    for (int i = 1; i <= 21; ++i)
        ScreenshotSaver::save(png(Qt::gray), QString("shot%1.png").arg(i), m_store.get());

    const QList<ReceivedScreenshot> listed = m_store->recentScreenshots();
    QCOMPARE(listed.size(), 20);
    QCOMPARE(listed.first().fileName, "shot21.png");
    QCOMPARE(listed.last().fileName, "shot2.png");
    QVERIFY(QFile::exists(folder() + "/shot1.png"));
}

void TestScreenshots::failedWriteChangesNothingElse()
{
    // A file where the folder should be: the folder cannot be made, so the write fails
    // (root ignores permissions, a file in the way stops everyone).
    QDir().mkpath(QFileInfo(folder()).path());
    QFile blocker(folder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LogCapture log;

    ScreenshotSaver::save(png(Qt::red), "shot.png", m_store.get());

    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().first().startsWith("Failed to save screenshot: "));
    QVERIFY(log.lines().first().size() > QString("Failed to save screenshot: ").size());
    QVERIFY(m_store->recentScreenshots().isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), "before");
}

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
