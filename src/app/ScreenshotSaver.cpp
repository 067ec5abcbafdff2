#include "ScreenshotSaver.h"

#include "platform/Log.h"
#include "store/NotificationStore.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
void logFailure(const QString &description)
{
    Log::write(QStringLiteral("Failed to save screenshot: ") + Log::peerText(description));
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
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QChar(u'\0')))
        return std::nullopt;
    return name;
}

void ScreenshotSaver::save(const QByteArray &data, const QString &fileName,
                           NotificationStore *store)
{
    const QString dir = folder();
    if (dir.isEmpty()) {
        logFailure(QStringLiteral("no Pictures folder"));
        return;
    }
    const std::optional<QString> name = plainFileName(fileName);
    if (!name) {
        logFailure(QStringLiteral("the received name is not a file name"));
        return;
    }
    // A folder that cannot be made shows up as the write's failure below.
    QDir().mkpath(dir);
    const QString path = QDir(dir).absoluteFilePath(*name);

    // Written next to the target and renamed over it: a full disk never leaves a torn file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        logFailure(file.errorString());
        return;
    }
    // The file name is the phone's.
    Log::write(QStringLiteral("Screenshot saved to ") + Log::peerText(path));

    QImage image;
    if (qGuiApp && image.loadFromData(data)) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setImage(image);
    }
    // Listed under the name it was saved as, which is the received one for any plain name.
    if (store)
        store->addScreenshot(*name, path);
}
