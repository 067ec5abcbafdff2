/*
 * Checks a screenshot from the phone, writes it, then puts it on the clipboard and lists it in the
 * store. save() runs its checks cheapest first: folder, name, byte count, the format and size read
 * from the image header, a full decode, the cleaned name from splitName(), then the rolling hourly
 * cap. Only after all of them is the folder opened, and the file is created relative to that
 * descriptor. m_written is shared by withinHourlyCap(), which prunes and sums it, and save(),
 * which appends to it after a successful write.
 */
#include "ScreenshotSaver.h"

#include "platform/Log.h"
#include "store/NotificationStore.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The width of the rolling window for the hourly cap; mebibyte only scales the limits shown in log
// messages.
constexpr auto hour = std::chrono::hours(1);
constexpr qint64 mebibyte = 1024 * 1024;
// Names tried before giving up: "name.png", "name (2).png", … "name (999).png".
constexpr int maxCandidates = 999;

void logFailure(const QString &description)
{
    Log::write(QStringLiteral("Failed to save screenshot: ") + Log::peerText(description));
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The image formats a screenshot may be in, with their extensions; the first is the one added.
QStringList extensionsOf(const QByteArray &format)
{
    // Keyed by the format name QImageReader reports from the content. For "jpeg" the list is
    // {"jpg", "jpeg"}: a received "x.JPEG" keeps its extension, and a bare "x" gets ".jpg". An
    // empty list means the format is refused.
    if (format == "png")
        return {QStringLiteral("png")};
    if (format == "jpeg" || format == "jpg")
        return {QStringLiteral("jpg"), QStringLiteral("jpeg")};
    if (format == "webp")
        return {QStringLiteral("webp")};
    if (format == "gif")
        return {QStringLiteral("gif")};
    if (format == "bmp")
        return {QStringLiteral("bmp")};
    return {};
}

// Characters that have no business in a file name: they hide, reorder or break what a file
// manager, a terminal or a log shows.
bool isUnsafe(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return QChar::isNonCharacter(c);
    }
}

QString replaceUnsafe(QStringView name)
{
    QString result;
    result.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A valid pair is judged as one code point, so an emoji is kept whole and a rejected pair
        // becomes a single "_" rather than two.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, name.at(i + 1));
            if (isUnsafe(code)) {
                result.append(QLatin1Char('_'));
            } else {
                result.append(c);
                result.append(name.at(i + 1));
            }
            ++i;
            continue;
        }
        // A lone surrogate counts as unsafe through its category.
        result.append(isUnsafe(c.unicode()) ? QChar(u'_') : c);
    }
    return result;
}

// `text` cut to at most `bytes` bytes of UTF-8, never inside a character.
QString cutToUtf8(const QString &text, qsizetype bytes)
{
    QString result;
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate with anything after it is measured together with the next unit, so a
        // pair is never split. With bytes 5 and "aé😀": "a" uses 1 byte and "é" 2; the emoji would
        // need 4 more (7 > 5), so the result is "aé".
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        const QStringView piece = QStringView(text).mid(i, pair ? 2 : 1);
        const qsizetype size = piece.toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        result.append(piece);
        i += piece.size() - 1;
    }
    return result;
}

struct SplitName
{
    QString stem;
    QString extension;
};

std::optional<SplitName> splitName(const QString &received, const QByteArray &format)
{
    const std::optional<QString> plain = ScreenshotSaver::plainFileName(received);
    const QStringList extensions = extensionsOf(format);
    if (!plain || extensions.isEmpty())
        return std::nullopt;
    QString name = replaceUnsafe(*plain).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    if (name.front() == QLatin1Char('.') || name.front() == QLatin1Char('-'))
        name.front() = QLatin1Char('_');

    SplitName split{name, extensions.first()};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The name's own extension is kept, in its own case, only when it belongs to the detected
    // format. Otherwise the whole name is the stem and the format's first extension is added. With
    // "png", "shot.PNG" stays as it is and "shot.jpg" becomes "shot.jpg.png".
    if (dot > 0 && extensions.contains(name.mid(dot + 1).toLower())) {
        split.stem = name.left(dot);
        split.extension = name.mid(dot + 1);
    }
    // The stem gets what is left of maxNameBytes after the dot and the extension: 200 - 1 - 3 =
    // 196 bytes for "png".
    split.stem = cutToUtf8(split.stem,
                           ScreenshotSaver::maxNameBytes - 1 - split.extension.toUtf8().size());
    // A cut may leave spaces at the end.
    while (!split.stem.isEmpty() && split.stem.back().isSpace())
        split.stem.chop(1);
    if (split.stem.isEmpty())
        split.stem = QStringLiteral("_");
    return split;
}

// The folder, made private when it is made here. Its descriptor, or -1 with errno set.
int openFolder(const QString &folder)
{
    // mkpath makes missing parents with default permissions. Only the last folder is made 0700
    // here; an existing one (EEXIST) is used as it is.
    QDir().mkpath(QFileInfo(folder).path());
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    // O_DIRECTORY makes this fail when the path is not a folder. The descriptor anchors openat()
    // and unlinkat() in save().
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        // write() may take only part of the data. An interrupted call is retried, and a return of
        // 0 counts as failure, so the loop cannot spin.
        const ssize_t written = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

QString ScreenshotSaver::folder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        return {};
    return QDir(pictures).filePath(QStringLiteral("Pelorn"));
}

std::optional<QString> ScreenshotSaver::plainFileName(const QString &received)
{
    // The phone names the file; a separator or a parent reference must never steer the
    // write elsewhere. A backslash counts too: it separates folders where the name may
    // come from.
    const qsizetype cut = std::max(received.lastIndexOf(QLatin1Char('/')),
                                   received.lastIndexOf(QLatin1Char('\\')));
    const QString name = received.mid(cut + 1);
    // A NUL would end the C string handed to openat() early, so the file written would differ from
    // the name checked.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QChar(u'\0')))
        return std::nullopt;
    return name;
}

std::optional<QString> ScreenshotSaver::fileNameFor(const QString &received,
                                                    const QByteArray &format)
{
    const std::optional<SplitName> split = splitName(received, format);
    if (!split)
        return std::nullopt;
    return split->stem + QLatin1Char('.') + split->extension;
}

ScreenshotSaver::ScreenshotSaver()
    : ScreenshotSaver(folder(), Limits(), [] { return std::chrono::steady_clock::now(); })
{}

ScreenshotSaver::ScreenshotSaver(QString folder, Limits limits, Clock clock)
    : m_folder(std::move(folder))
    , m_limits(limits)
    , m_clock(std::move(clock))
{}

bool ScreenshotSaver::withinHourlyCap(qint64 bytes)
{
    const auto now = m_clock();
    // Entries are pushed in clock order, so the expired ones sit at the front. An entry exactly
    // one hour old no longer counts.
    while (!m_written.empty() && now - m_written.front().at >= hour)
        m_written.pop_front();
    qint64 total = bytes;
    for (const Written &written : m_written)
        total += written.bytes;
    // The count leaves out the new file, but the byte total includes it. With 60 files per hour,
    // the 60th is allowed and the 61st is refused until the oldest expires.
    return qsizetype(m_written.size()) < m_limits.filesPerHour
           && total <= m_limits.bytesPerHour;
}

bool ScreenshotSaver::save(const QByteArray &data, const QString &fileName,
                           NotificationStore *store)
{
    if (m_folder.isEmpty()) {
        logFailure(QStringLiteral("no Pictures folder"));
        return false;
    }
    if (!plainFileName(fileName)) {
        logFailure(QStringLiteral("the received name is not a file name"));
        return false;
    }
    if (data.size() > m_limits.maxBytes) {
        logFailure(QStringLiteral("%1 bytes, more than the %2 MiB a screenshot may have")
                       .arg(data.size())
                       .arg(m_limits.maxBytes / mebibyte));
        return false;
    }

    // The header first: its size decides whether decoding is worth it at all.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is detected from the data's header; the extension in the received name plays no
    // part.
    const QByteArray format = reader.format();
    if (extensionsOf(format).isEmpty()) {
        logFailure(QStringLiteral("not a PNG, JPEG, WebP, GIF or BMP image"));
        return false;
    }
    const QSize size = reader.size();
    if (!size.isValid()) {
        logFailure(QStringLiteral("the image cannot be decoded: its size cannot be read"));
        return false;
    }
    // The product is computed in qint64 so it cannot overflow int. With the defaults, 8000×8000 is
    // refused: each side is under 16384, but 64,000,000 pixels exceed 33,554,432.
    if (size.width() > m_limits.maxSide || size.height() > m_limits.maxSide
        || qint64(size.width()) * size.height() > m_limits.maxPixels) {
        logFailure(QStringLiteral("an image of %1×%2 pixels is over the limit")
                       .arg(size.width())
                       .arg(size.height()));
        return false;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        logFailure(QStringLiteral("the image cannot be decoded: ") + reader.errorString());
        return false;
    }
    const std::optional<SplitName> name = splitName(fileName, format);
    if (!name) {
        logFailure(QStringLiteral("the received name is not a file name"));
        return false;
    }
    // Only a completed write is recorded (see below), so refused or failed saves never use up the
    // hour.
    if (!withinHourlyCap(data.size())) {
        logFailure(QStringLiteral("more than %1 screenshots or %2 MiB in the last hour")
                       .arg(m_limits.filesPerHour)
                       .arg(m_limits.bytesPerHour / mebibyte));
        return false;
    }

    const int folderFd = openFolder(m_folder);
    if (folderFd < 0) {
        logFailure(systemError(errno));
        return false;
    }
    // Only a name where nothing is, never through a link: nothing the user has, nor anything
    // planted there, is overwritten or followed.
    QString saved;
    int fd = -1;
    // O_CREAT with O_EXCL fails with EEXIST for any existing entry, including a symbolic link.
    // Only EEXIST moves on to the next candidate; any other error ends the loop. With "shot.png"
    // and "shot (2).png" taken, "shot (3).png" is created.
    for (int n = 1; n <= maxCandidates && fd < 0; ++n) {
        saved = n == 1 ? name->stem + QLatin1Char('.') + name->extension
                       : QStringLiteral("%1 (%2).%3").arg(name->stem).arg(n).arg(name->extension);
        fd = ::openat(folderFd, QFile::encodeName(saved).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        // errno is saved before close() can change it; after 999 taken names it is still EEXIST.
        const int error = errno;
        ::close(folderFd);
        logFailure(error == EEXIST ? QStringLiteral("no free name left") : systemError(error));
        return false;
    }
    bool written = writeAll(fd, data);
    int error = errno;
    // A close() failure counts only when the write succeeded, so the error logged is the first
    // one.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        // A full disk never leaves a torn file behind.
        ::unlinkat(folderFd, QFile::encodeName(saved).constData(), 0);
        ::close(folderFd);
        logFailure(systemError(error));
        return false;
    }
    ::close(folderFd);
    m_written.push_back({m_clock(), data.size()});

    const QString path = QDir(m_folder).absoluteFilePath(saved);
    // The name is the phone's, made plain.
    Log::write(QStringLiteral("Screenshot saved to ") + Log::peerText(path));

    // Without a QGuiApplication there is no clipboard; the file stays saved and true is still
    // returned.
    if (qGuiApp) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setImage(image);
    }
    if (store)
        store->addScreenshot(saved, path);
    return true;
}
