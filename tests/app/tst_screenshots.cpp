/*
 * Tests ScreenshotSaver, which takes the bytes and name of a received screenshot, checks and
 * renames them, writes the file into a private folder under Pictures, puts the image on the
 * clipboard and lists it in a NotificationStore. Every case starts from an emptied home folder,
 * fresh MemoryPreferences with a NotificationStore over them, and the clipboard text "before".
 * That is why initTestCase must pass first: it proves the home is a throwaway one. saver() builds
 * each saver with a clock that reads m_now, so cases can move time by hand. The helpers build PNG
 * bytes, including header-only ones made chunk by chunk. verifyRefused checks what every refusal
 * must leave behind.
 */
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
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

namespace {

// Encodes the image in memory by pointing a QBuffer at a QByteArray, so the tests get real file
// bytes of a chosen format without touching the disk.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 4×3 image of one colour. Tests compare its pixel (0,0) after the clipboard round trip, and the
// cap tests use its byte count as their unit.
QByteArray png(Qt::GlobalColor colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    return encoded(image, "PNG");
}

// Bitwise CRC-32 over the reflected polynomial 0xedb88320, the checksum PNG puts after each chunk.
// It starts at all ones and inverts the result at the end.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only after shifting out a 1 bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG chunk is a big-endian length of the data alone, then the type, the data, and a CRC over
// type plus data. An empty IEND chunk is 12 bytes: a zero length, "IEND", and the CRC.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += type + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(type + data), crc.data());
    return chunk + crc;
}

// A well-formed PNG header announcing `width`×`height`, with a few bytes of image data: enough
// for its size to be read, far too little to decode.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    // IHDR data is 13 bytes: width, height, bit depth and colour type. The compression, filter and
    // interlace bytes are left at zero.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    // qCompress puts a 4-byte length before its zlib stream, and mid(4) drops it so IDAT holds a
    // plain zlib stream. 64 zero bytes are far too few rows for the announced size, so the size
    // reads fine but decoding fails.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
           + pngChunk("IDAT", qCompress(QByteArray(64, '\0')).mid(4)) + pngChunk("IEND", {});
}

// An unreadable or missing file gives an empty array, so comparing it with non-empty expected
// bytes fails.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Uses lstat so a symlink's own mode is read, not its target's. The mask 07777 keeps the
// permission bits plus setuid, setgid and sticky. A missing path gives -1, which never equals an
// expected mode.
int mode(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Every file under `root`, relative to it; links are listed, not followed.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    // Hidden brings in dotfiles such as .bashrc, and Subdirectories makes the walk recursive.
    // Folders themselves are not listed, so results read like "Pictures/Pelorn/shot.png".
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    // Sorted so comparisons do not depend on the order the directory is walked in.
    files.sort();
    return files;
}

} // namespace

// Runs one QObject through every case. Members persist between cases, and only the preferences and
// store are rebuilt in init.
class TestScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void folderIsInsidePictures();
    void savesPrivatelyCopiesAndLists();
    void existingFolderKeepsItsMode();
    void fileNames_data();
    void fileNames();
    void anyNameKeepsTheRules();
    void namesNeverLeaveTheFolder_data();
    void namesNeverLeaveTheFolder();
    void unusableNamesAreRejected_data();
    void unusableNamesAreRejected();
    void whatIsNotAnImageIsRefused_data();
    void whatIsNotAnImageIsRefused();
    void otherImageFormatsAreSavedUnderTheirExtension();
    void sizeCapPerScreenshot();
    void nothingIsEverOverwritten_data();
    void nothingIsEverOverwritten();
    void plantedLinksAreNotFollowed();
    void hourlyCap_data();
    void hourlyCap();
    void twentyFirstDropsTheOldestEntryButNotItsFile();
    void failedWriteChangesNothingElse();

private:
    QString folder() const { return ScreenshotSaver::folder(); }
    // Defaults to empty Limits, so only the saver's own default caps apply unless a case passes
    // some.
    ScreenshotSaver saver(ScreenshotSaver::Limits limits = {})
    {
        // The clock lambda captures this and reads m_now at each call, so moving m_now later moves
        // the clock of a saver that already exists.
        return ScreenshotSaver(folder(), limits, [this] { return m_now; });
    }
    // Asserts the save was refused with a reason and left everything as it was.
    void verifyRefused(const LogCapture &log, const QStringList &filesBefore = {});

    std::unique_ptr<MemoryPreferences> m_preferences;
    // Built in init over *m_preferences. Declared after it, so it is destroyed before the
    // preferences at teardown.
    std::unique_ptr<NotificationStore> m_store;
    // Fake steady-clock time, 100 hours after the clock's epoch. init does not reset it, so the
    // value hourlyCap leaves behind carries into later cases.
    std::chrono::steady_clock::time_point m_now{std::chrono::hours(100)};
};

// Runs once before any init. It stops the run unless the home is the dedicated test folder and the
// ctest variable is set, because init deletes everything under the home.
void TestScreenshots::initTestCase()
{
    // Every case empties the home folder: only ever the throwaway one that ctest's
    // hermetic.sh makes, never a real one.
    QVERIFY2(QDir::homePath().endsWith("/home/tst_screenshots")
                 && qEnvironmentVariableIsSet("PELORN_SOURCE_DIR"),
             "run through ctest: this test deletes everything in its home folder");
}

void TestScreenshots::init()
{
    // Each case starts from an empty home (the test runs with a home of its own).
    QDir(QDir::homePath()).removeRecursively();
    // removeRecursively deletes the home folder itself too, so it is made again empty.
    QDir().mkpath(QDir::homePath());
    m_preferences = std::make_unique<MemoryPreferences>();
    m_store = std::make_unique<NotificationStore>(*m_preferences);
    // A marker text: verifyRefused checks it is still there to prove a refused save left the
    // clipboard alone.
    QGuiApplication::clipboard()->setText("before");
}

// A refusal must log exactly one "Failed to save screenshot: " line, leave the home's files
// exactly as filesBefore (by default, no files at all), add nothing to the store, and keep the
// clipboard text.
void TestScreenshots::verifyRefused(const LogCapture &log, const QStringList &filesBefore)
{
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().first().startsWith("Failed to save screenshot: "),
             qPrintable(log.lines().first()));
    QCOMPARE(filesUnder(QDir::homePath()), filesBefore);
    QVERIFY(m_store->recentScreenshots().isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), "before");
}

void TestScreenshots::folderIsInsidePictures()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The folder must be under the home, or init's wipe would not clean it between cases.
    QVERIFY(pictures.startsWith(QDir::homePath()));
    QCOMPARE(folder(), pictures + "/Pelorn");
}

void TestScreenshots::savesPrivatelyCopiesAndLists()
{
    // The modes do not depend on the umask.
    const mode_t previousUmask = ::umask(0);
    // umask(0) returns the old mask. With no mask, the 0700 and 0600 seen below can only come from
    // the saver. The guard restores the old mask even when a QCOMPARE returns early.
    const auto restore = qScopeGuard([previousUmask] { ::umask(previousUmask); });
    const QByteArray bytes = png(Qt::red);
    LogCapture log;

    QVERIFY(saver().save(bytes, "screenshot_1700000000.png", m_store.get()));

    const QString path = folder() + "/screenshot_1700000000.png";
    QCOMPARE(readAll(path), bytes);
    QCOMPARE(mode(folder()), 0700);
    QCOMPARE(mode(path), 0600);
    QCOMPARE(log.lines(), QStringList{"Screenshot saved to " + path});
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    QVERIFY(clip->hasImage());
    // The image replaced the "before" text rather than being added beside it.
    QVERIFY(!clip->hasText());
    QCOMPARE(qvariant_cast<QImage>(clip->imageData()).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(m_store->recentScreenshots().size(), 1);
    QCOMPARE(m_store->recentScreenshots().first().fileName, "screenshot_1700000000.png");
    QCOMPARE(m_store->recentScreenshots().first().filePath, path);
}

void TestScreenshots::existingFolderKeepsItsMode()
{
    QVERIFY(QDir().mkpath(folder()));
    // The folder exists already with 0755. The saver must leave its mode alone and still make the
    // new file 0600.
    QVERIFY(::chmod(QFile::encodeName(folder()).constData(), 0755) == 0);

    QVERIFY(saver().save(png(Qt::red), "shot.png", m_store.get()));

    QCOMPARE(mode(folder()), 0755);
    QCOMPARE(mode(folder() + "/shot.png"), 0600);
}

// Each row maps a received name and a format detected from the bytes to the saved name. Leading
// dots, dashes and spaces are handled, and control, format and bidi characters become "_". The
// format's extension is appended unless the name already ends with one that fits. For example
// ".png" becomes "_png", which has no extension, so it is saved as "_png.png".
void TestScreenshots::fileNames_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("saved");

    QTest::newRow("plain") << "screenshot_1700000000.png" << QByteArray("png")
                           << "screenshot_1700000000.png";
    QTest::newRow("letters beyond ASCII") << "Ünïcödé 画面 😀.png" << QByteArray("png")
                                          << "Ünïcödé 画面 😀.png";
    QTest::newRow("dots inside") << "a..b.png" << QByteArray("png") << "a..b.png";
    QTest::newRow("hidden") << ".bashrc" << QByteArray("png") << "_bashrc.png";
    QTest::newRow("hidden, with an image extension") << ".shot.png" << QByteArray("png")
                                                     << "_shot.png";
    QTest::newRow("nothing but an extension") << ".png" << QByteArray("png") << "_png.png";
    QTest::newRow("option") << "-rf" << QByteArray("png") << "_rf.png";
    // Only the first character is replaced, so "--help.png" keeps its second dash: "_-help.png".
    QTest::newRow("long option") << "--help.png" << QByteArray("png") << "_-help.png";
    // U+202E becomes "_", leaving "photo_gnp.exe". Its extension ".exe" does not fit PNG, so
    // ".png" is appended and the name cannot pose as an executable.
    QTest::newRow("right-to-left override")
        << QString("photo") + QChar(0x202e) + "gnp.exe" << QByteArray("png")
        << "photo_gnp.exe.png";
    QTest::newRow("bidirectional isolates and marks")
        << QString(QChar(0x2066)) + "a" + QChar(0x2069) + QChar(0x200f) + ".png"
        << QByteArray("png") << "_a__.png";
    // Only the ESC byte is replaced; "[31m" is printable and stays.
    QTest::newRow("line break and escape")
        << "a\nb\rc\x1b[31m.png" << QByteArray("png") << "a_b_c_[31m.png";
    // Tab, DEL and the C1 control 0x9b each become "_", giving "a_b__" plus ".png".
    QTest::newRow("tab, DEL and C1") << QString("a\tb\x7f") + QChar(0x9b) + ".png"
                                     << QByteArray("png") << "a_b__.png";
    QTest::newRow("zero width and line separator")
        << QString("a") + QChar(0x200b) + "b" + QChar(0x2028) + ".png" << QByteArray("png")
        << "a_b_.png";
    QTest::newRow("lone surrogate") << QString("a") + QChar(0xd800) + ".png" << QByteArray("png")
                                    << "a_.png";
    QTest::newRow("spaces around") << "  shot.png  " << QByteArray("png") << "shot.png";
    // The name is trimmed to ".profile" first, and then its leading dot is replaced.
    QTest::newRow("space before the dot of a hidden name") << " .profile" << QByteArray("png")
                                                           << "_profile.png";
    QTest::newRow("no extension") << "shot" << QByteArray("png") << "shot.png";
    QTest::newRow("other extension") << "run.desktop" << QByteArray("png") << "run.desktop.png";
    // For JPEG, a ".png" name gets ".jpg" appended, while ".jpeg" and ".JPG" are kept as they are:
    // the check ignores case.
    QTest::newRow("extension of another format") << "shot.png" << QByteArray("jpeg")
                                                 << "shot.png.jpg";
    QTest::newRow("jpeg as jpeg") << "shot.jpeg" << QByteArray("jpeg") << "shot.jpeg";
    QTest::newRow("extension in capitals") << "SHOT.JPG" << QByteArray("jpeg") << "SHOT.JPG";
    QTest::newRow("webp") << "shot" << QByteArray("webp") << "shot.webp";
    // The stem is cut to 196 UTF-8 bytes, so the name with ".png" is 200 bytes.
    QTest::newRow("long name") << QString(300, 'a') + ".png" << QByteArray("png")
                               << QString(196, 'a') + ".png";
    // Cut at a character: 65 three-byte characters fit in 196 bytes, with one byte to spare.
    QTest::newRow("long name beyond ASCII") << QString(100, QChar(0x753b)) + ".png"
                                            << QByteArray("png")
                                            << QString(65, QChar(0x753b)) + ".png";
    // 60 emoji are 240 bytes. 49 of 4 bytes each make 196, so the cut falls between two whole
    // surrogate pairs, never inside one.
    QTest::newRow("long name of emoji")
        << QString("😀").repeated(60) + ".png" << QByteArray("png")
        << QString("😀").repeated(49) + ".png";
}

void TestScreenshots::fileNames()
{
    QFETCH(QString, received);
    QFETCH(QByteArray, format);
    QFETCH(QString, saved);

    const std::optional<QString> name = ScreenshotSaver::fileNameFor(received, format);
    QVERIFY(name);
    QCOMPARE(*name, saved);
    // Whatever the expected name, it must also fit the byte limit the saver declares.
    QVERIFY(name->toUtf8().size() <= ScreenshotSaver::maxNameBytes);
}

// Fuzzes fileNameFor with a fixed seed (9), so every run sees the same 5000 names. Every name it
// returns must keep each rule the table above shows by example.
void TestScreenshots::anyNameKeepsTheRules()
{
    // Names built from the characters that matter most, in any order and length.
    const QList<char32_t> pieces = {
        'a', 'Z', '0', ' ', '.', '-', '_', '/', '\\', '\n', '\t', 0x1b, 0x7f, 0x85, 0x9b,
        0xad, 0x200b, 0x200d, 0x200e, 0x202a, 0x202e, 0x2066, 0x2069, 0x2028, 0x2029, 0xfeff,
        0xfffe, 0xd800, 0xdc00, 0x753b, 0x1f600, 0x10fffe, 0xe000,
    };
    // "." appears twice, so that suffix is drawn twice as often as each other.
    const QStringList suffixes = {"", ".png", ".PNG", ".jpg", ".jpeg", ".exe", ".", ".png.",
                                  "..", "."};
    const QList<QByteArray> formats = {"png", "jpeg", "gif", "bmp", "webp"};
    QRandomGenerator random(9);
    for (int round = 0; round < 5000; ++round) {
        QString received;
        // One round in ten builds names of up to 399 pieces, to reach the length cut; the rest
        // stay under 12.
        const int length = int(random.bounded(round % 10 == 0 ? 400 : 12));
        for (int i = 0; i < length; ++i) {
            const char32_t piece = pieces.at(int(random.bounded(pieces.size())));
            // A surrogate code point is appended as a single UTF-16 unit, leaving a lone half that
            // fromUcs4 would not produce.
            if (piece >= 0xd800 && piece <= 0xdfff)
                received.append(QChar(char16_t(piece))); // a lone half of a pair
            else
                received.append(QString::fromUcs4(&piece, 1));
        }
        received += suffixes.at(int(random.bounded(suffixes.size())));
        const QByteArray format = formats.at(int(random.bounded(formats.size())));

        const std::optional<QString> name = ScreenshotSaver::fileNameFor(received, format);
        // A refused name (nullopt) is allowed here. Only names that are returned have to keep the
        // rules.
        if (!name)
            continue;
        // Percent-encoded, so control and invisible characters show up readably in a failure
        // message.
        const QByteArray context = "received " + received.toUtf8().toPercentEncoding() + " as "
                                   + format + ": " + name->toUtf8().toPercentEncoding();
        QVERIFY2(!name->isEmpty() && name->toUtf8().size() <= ScreenshotSaver::maxNameBytes,
                 context.constData());
        QVERIFY2(!name->startsWith('.') && !name->startsWith('-') && !name->front().isSpace(),
                 context.constData());
        QVERIFY2(!name->contains('/') && !name->contains('\\'), context.constData());
        const QList<uint> codes = name->toUcs4();
        for (const uint code : codes) {
            const QChar::Category category = QChar::category(char32_t(code));
            QVERIFY2(category != QChar::Other_Control && category != QChar::Other_Format
                         && category != QChar::Other_Surrogate
                         && category != QChar::Separator_Line
                         && category != QChar::Separator_Paragraph
                         && !QChar::isNonCharacter(char32_t(code)),
                     context.constData());
        }
        // The text after the last dot, in lower case. JPEG may end in "jpg" or "jpeg"; every other
        // format must end in exactly its own name.
        const QString extension = name->section('.', -1).toLower();
        QVERIFY2(format == "jpeg" ? (extension == "jpg" || extension == "jpeg")
                                  : extension == QString::fromLatin1(format),
                 context.constData());
        // A saved name stays as it is when it is sent again.
        QCOMPARE(ScreenshotSaver::fileNameFor(*name, format), name);
    }
}

void TestScreenshots::namesNeverLeaveTheFolder_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("saved");
    // Only the last path component is kept, whatever separators (slash or backslash) came before
    // it; its leading dot or dash is then replaced as usual.
    QTest::newRow("parent traversal") << "../../evil.png" << "evil.png";
    QTest::newRow("absolute path") << "/tmp/abs.png" << "abs.png";
    QTest::newRow("folder inside") << "sub/inner.png" << "inner.png";
    QTest::newRow("backslashes") << "..\\..\\win.png" << "win.png";
    QTest::newRow("hidden after a parent") << "../.bashrc" << "_bashrc.png";
    QTest::newRow("option after a folder") << "x/-rf" << "_rf.png";
    // The last component "b" + U+202E + "gnp.sh" becomes "b_gnp.sh", and ".png" is appended.
    QTest::newRow("override after a folder")
        << QString("a/b") + QChar(0x202e) + "gnp.sh" << "b_gnp.sh.png";
}

void TestScreenshots::namesNeverLeaveTheFolder()
{
    QFETCH(QString, received);
    QFETCH(QString, saved);
    const QByteArray bytes = png(Qt::blue);
    LogCapture log;

    QVERIFY(saver().save(bytes, received, m_store.get()));

    // Exactly one file under the whole home proves nothing was written outside the folder.
    QCOMPARE(filesUnder(QDir::homePath()), QStringList{"Pictures/Pelorn/" + saved});
    QCOMPARE(readAll(folder() + "/" + saved), bytes);
    QCOMPARE(m_store->recentScreenshots().size(), 1);
    QCOMPARE(m_store->recentScreenshots().first().fileName, saved);
    QCOMPARE(m_store->recentScreenshots().first().filePath, folder() + "/" + saved);
    // The log names the file as saved: nothing of the phone's controls reaches it.
    QCOMPARE(log.lines(), QStringList{"Screenshot saved to " + folder() + "/" + saved});
}

void TestScreenshots::unusableNamesAreRejected_data()
{
    QTest::addColumn<QString>("received");
    // Each of these names is refused outright rather than renamed. "a/.." and "shots/" leave no
    // usable last component, and a name of only spaces trims to nothing.
    QTest::newRow("empty") << "";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("ends in dot dot") << "a/..";
    QTest::newRow("ends in a separator") << "shots/";
    QTest::newRow("NUL inside") << QString("a.png") + QChar(0) + "b";
    QTest::newRow("only spaces") << "   ";
}

void TestScreenshots::unusableNamesAreRejected()
{
    QFETCH(QString, received);
    LogCapture log;

    QVERIFY(!saver().save(png(Qt::green), received, m_store.get()));

    verifyRefused(log);
}

void TestScreenshots::whatIsNotAnImageIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    QRandomGenerator random(20);
    // 1 MiB of seeded noise, filled 32 bits at a time; the size divides evenly by 4.
    QByteArray noise(1024 * 1024, '\0');
    random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    // Expected start of the logged reason; rows that end in ": " match any detail after it.
    const QString notAnImage = "not a PNG, JPEG, WebP, GIF or BMP image";
    QTest::newRow("text") << QByteArray("plain text, not an image") << notAnImage;
    QTest::newRow("random bytes") << noise << notAnImage;
    QTest::newRow("empty") << QByteArray() << notAnImage;
    QTest::newRow("script") << QByteArray("#!/bin/sh\nrm -rf ~\n") << notAnImage;
    QTest::newRow("SVG, which may fetch what it links")
        << QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3">)"
                      R"(<image href="http://192.0.2.1/x.png"/></svg>)")
        << notAnImage;
    // Dropping the last 20 bytes removes the 12-byte IEND chunk and 8 more bytes before it. The
    // signature and header stay intact, so the bytes are recognised as PNG but fail to decode.
    QTest::newRow("PNG cut short") << png(Qt::red).chopped(20) << "the image cannot be decoded: ";
    // Refused on the header's word, before any decoding.
    QTest::newRow("wider than the limit")
        << pngHeaderOnly(20000, 100) << "an image of 20000×100 pixels is over the limit";
    // Each side of the next row, 16000, is within the sides allowed here, yet its product of
    // 256,000,000 pixels is refused.
    QTest::newRow("taller than the limit")
        << pngHeaderOnly(100, 16385) << "an image of 100×16385 pixels is over the limit";
    QTest::newRow("more pixels than the limit")
        << pngHeaderOnly(16000, 16000) << "an image of 16000×16000 pixels is over the limit";
    // 16 × 1024 × 1024 + 1 = 16777217 bytes, one over 16 MiB. The size reason wins even though the
    // bytes are not an image either.
    QTest::newRow("bytes over the limit, random")
        << QByteArray(16 * 1024 * 1024 + 1, 'x')
        << "16777217 bytes, more than the 16 MiB a screenshot may have";
}

void TestScreenshots::whatIsNotAnImageIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    LogCapture log;

    QVERIFY(!saver().save(bytes, "shot.png", m_store.get()));

    verifyRefused(log);
    // The one refusal line must name this row's reason, not just the shared prefix.
    QVERIFY2(log.lines().first().startsWith("Failed to save screenshot: " + reason),
             qPrintable(log.lines().first()));
}

// The format comes from the bytes, not the name. JPEG bytes named "from-phone.png" are saved as
// "from-phone.png.jpg", and BMP bytes named "bitmap" get ".bmp".
void TestScreenshots::otherImageFormatsAreSavedUnderTheirExtension()
{
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    const QByteArray jpeg = encoded(image, "JPEG");
    const QByteArray bmp = encoded(image, "BMP");

    QVERIFY(saver().save(jpeg, "from-phone.png", m_store.get()));
    QVERIFY(saver().save(bmp, "bitmap", m_store.get()));

    QCOMPARE(filesUnder(folder()), (QStringList{"bitmap.bmp", "from-phone.png.jpg"}));
    QCOMPARE(readAll(folder() + "/from-phone.png.jpg"), jpeg);
    QCOMPARE(readAll(folder() + "/bitmap.bmp"), bmp);
}

void TestScreenshots::sizeCapPerScreenshot()
{
    const QByteArray bytes = png(Qt::red);
    ScreenshotSaver::Limits limits;
    // The per-file cap includes its bound: one byte under the image's size is refused, and exactly
    // its size is accepted.
    limits.maxBytes = bytes.size() - 1;
    LogCapture log;
    QVERIFY(!saver(limits).save(bytes, "shot.png", m_store.get()));
    verifyRefused(log);

    limits.maxBytes = bytes.size();
    QVERIFY(saver(limits).save(bytes, "shot.png", m_store.get()));
    QCOMPARE(readAll(folder() + "/shot.png"), bytes);
}

void TestScreenshots::nothingIsEverOverwritten_data()
{
    QTest::addColumn<QStringList>("received");
    QTest::addColumn<QStringList>("saved");

    // A taken name gets " (n)" before its extension, counting from 2.
    QTest::newRow("same name three times")
        << QStringList{"same.png", "same.png", "same.png"}
        << QStringList{"same.png", "same (2).png", "same (3).png"};
    // Two screenshots without a name within one second get the same default name.
    QTest::newRow("unnamed within a second")
        << QStringList{"screenshot_1700000000.png", "screenshot_1700000000.png"}
        << QStringList{"screenshot_1700000000.png", "screenshot_1700000000 (2).png"};
    // ".x" and "-x" both become "_x.png", which is also the third name as received, so they are
    // numbered 1 to 3.
    QTest::newRow("names that end up the same")
        << QStringList{".x", "-x", "_x.png"} << QStringList{"_x.png", "_x (2).png", "_x (3).png"};
    QTest::newRow("the user's own file") << QStringList{"mine.png"}
                                         << QStringList{"mine (2).png"};
}

void TestScreenshots::nothingIsEverOverwritten()
{
    QFETCH(QStringList, received);
    QFETCH(QStringList, saved);
    // The user's own file is in place before any save in every row. Where "mine.png" is received
    // it becomes "mine (2).png", and the file keeps its content.
    QVERIFY(QDir().mkpath(folder()));
    const QByteArray mine = "the user's own file";
    QVERIFY(writeFile(folder() + "/mine.png", mine));
    ScreenshotSaver screenshots = saver();

    QList<QByteArray> sent;
    for (int i = 0; i < received.size(); ++i) {
        QImage image(3, 3, QImage::Format_RGB32);
        // Red values 0, 40 and 80 make each sent PNG differ, so the byte comparisons prove which
        // save went to which file.
        image.fill(QColor(40 * i, 0, 0));
        sent.append(encoded(image, "PNG"));
        QVERIFY(screenshots.save(sent.last(), received.at(i), m_store.get()));
    }

    QStringList expectedFiles = saved + QStringList{"mine.png"};
    expectedFiles.sort();
    QCOMPARE(filesUnder(folder()), expectedFiles);
    QCOMPARE(readAll(folder() + "/mine.png"), mine);
    const QList<ReceivedScreenshot> listed = m_store->recentScreenshots();
    QCOMPARE(listed.size(), saved.size());
    for (int i = 0; i < saved.size(); ++i) {
        QCOMPARE(readAll(folder() + "/" + saved.at(i)), sent.at(i));
        // Newest first.
        QCOMPARE(listed.at(saved.size() - 1 - i).fileName, saved.at(i));
        QCOMPARE(listed.at(saved.size() - 1 - i).filePath, folder() + "/" + saved.at(i));
    }
}

void TestScreenshots::plantedLinksAreNotFollowed()
{
    QVERIFY(QDir().mkpath(folder()));
    const QString victim = QDir::homePath() + "/.bashrc";
    QVERIFY(writeFile(victim, "alias ls='ls --color'\n"));
    // "shot.png" is a link to a real file in the home, and "shot (2).png" a dangling link into a
    // folder that does not exist. The save must pass over both names.
    QVERIFY(QFile::link(victim, folder() + "/shot.png"));
    QVERIFY(QFile::link(QDir::homePath() + "/.config/autostart/evil.desktop",
                        folder() + "/shot (2).png"));
    // Taken after the links are made, so they are part of the files expected to stay.
    const QStringList before = filesUnder(QDir::homePath());
    const QByteArray bytes = png(Qt::red);

    QVERIFY(saver().save(bytes, "shot.png", m_store.get()));

    QCOMPARE(readAll(victim), QByteArray("alias ls='ls --color'\n"));
    // The link's target folder was never created by following the dangling link.
    QVERIFY(!QDir(QDir::homePath() + "/.config").exists());
    QVERIFY(QFileInfo(folder() + "/shot.png").isSymLink());
    QVERIFY(QFileInfo(folder() + "/shot (2).png").isSymLink());
    QStringList after = before + QStringList{"Pictures/Pelorn/shot (3).png"};
    after.sort();
    QCOMPARE(filesUnder(QDir::homePath()), after);
    QCOMPARE(readAll(folder() + "/shot (3).png"), bytes);
    QCOMPARE(m_store->recentScreenshots().first().filePath, folder() + "/shot (3).png");
}

// The byte cap is given in screenshots of png(Qt::red)'s size. "bytes" allows 2.5 of them, so the
// third would go over; "bytes, exactly" allows exactly 2, which shows the byte cap includes its
// bound.
void TestScreenshots::hourlyCap_data()
{
    QTest::addColumn<int>("filesPerHour");
    QTest::addColumn<double>("bytesPerHourInShots"); // in screenshots of the test's size
    QTest::addColumn<int>("fit");

    QTest::newRow("count") << 3 << 100.0 << 3;
    QTest::newRow("bytes") << 100 << 2.5 << 2;
    QTest::newRow("bytes, exactly") << 100 << 2.0 << 2;
}

void TestScreenshots::hourlyCap()
{
    QFETCH(int, filesPerHour);
    QFETCH(double, bytesPerHourInShots);
    QFETCH(int, fit);
    const QByteArray bytes = png(Qt::red);
    ScreenshotSaver::Limits limits;
    limits.filesPerHour = filesPerHour;
    // 2.5 shots' worth is cut to whole bytes by the qint64 cast.
    limits.bytesPerHour = qint64(bytesPerHourInShots * bytes.size());
    ScreenshotSaver screenshots = saver(limits);

    const auto start = m_now;
    // Saves land one minute apart, at start, start+1 min, and so on. All of them use the name
    // "shot.png", so the files are numbered.
    for (int i = 0; i < fit; ++i) {
        QVERIFY(screenshots.save(bytes, "shot.png", m_store.get()));
        m_now += std::chrono::minutes(1);
    }
    const QStringList written = filesUnder(QDir::homePath());
    QCOMPARE(written.size(), fit);

    // Over the cap until the first falls out of the hour.
    LogCapture log;
    QVERIFY(!screenshots.save(bytes, "shot.png", m_store.get()));
    // The MiB figure uses the same integer division as the expected text, so any remainder is
    // dropped.
    QCOMPARE(log.lines(), QStringList{QString("Failed to save screenshot: more than %1 "
                                              "screenshots or %2 MiB in the last hour")
                                          .arg(filesPerHour)
                                          .arg(limits.bytesPerHour / (1024 * 1024))});
    // At 59 minutes the first save is still inside the hour, so this attempt is refused too.
    // Refused attempts change neither files nor store.
    m_now = start + std::chrono::minutes(59);
    QVERIFY(!screenshots.save(bytes, "shot.png", m_store.get()));
    QCOMPARE(filesUnder(QDir::homePath()), written);
    QCOMPARE(m_store->recentScreenshots().size(), fit);

    // At exactly one hour the first save falls out of the window, freeing one slot: one more save
    // fits, and the next is refused because the second save is still inside.
    m_now = start + std::chrono::hours(1);
    QVERIFY(screenshots.save(bytes, "shot.png", m_store.get()));
    QVERIFY(!screenshots.save(bytes, "shot.png", m_store.get()));
    QCOMPARE(filesUnder(QDir::homePath()).size(), fit + 1);
}

// The store keeps at most 20 entries: the 21st save drops shot1 from the list, but its file stays
// on disk.
void TestScreenshots::twentyFirstDropsTheOldestEntryButNotItsFile()
{
    ScreenshotSaver screenshots = saver();
    for (int i = 1; i <= 21; ++i)
        QVERIFY(screenshots.save(png(Qt::gray), QString("shot%1.png").arg(i), m_store.get()));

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
    // A plain file at the folder's path. Its parent Pictures is made first, so the open succeeds
    // and the saver cannot create the folder.
    QFile blocker(folder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LogCapture log;

    QVERIFY(!saver().save(png(Qt::red), "shot.png", m_store.get()));

    // The blocking file is the only file under the home, and it is left there.
    verifyRefused(log, {"Pictures/Pelorn"});
    // The reason after the prefix is not empty: the log says why the write failed.
    QVERIFY(log.lines().first().size() > QString("Failed to save screenshot: ").size());
}

// QTEST_MAIN makes an application object with a GUI, which QGuiApplication::clipboard() needs.
QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
