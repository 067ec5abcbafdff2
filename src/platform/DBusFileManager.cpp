/*
 * Reveals a file in the desktop's file manager by calling ShowItems on the
 * org.freedesktop.FileManager1 service of the given bus without waiting for the answer. When there
 * is no connection, or the asynchronous call later fails, it opens the file's folder through the
 * injected open-URL callback. A failing callback is only logged.
 */
#include "DBusFileManager.h"

#include "Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>

DBusFileManager::DBusFileManager(QDBusConnection bus, OpenUrl openUrl)
    : m_bus(std::move(bus))
    , m_openUrl(std::move(openUrl))
{}

void DBusFileManager::showItem(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!m_bus.isConnected()) {
        openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id; the id is sent empty.
    call << QStringList{QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded)} << QString();
    // Asked without waiting: a file manager that starts on demand may take a while.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call));
    // The callback is copied into the lambda, which does not touch this object, so the fallback
    // still works if the manager is gone when the reply arrives.
    const OpenUrl openUrl = m_openUrl;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, folder, openUrl] {
                         watcher->deleteLater();
                         // A successful call, or having no callback, leaves nothing more to do;
                         // deleteLater above only deletes the watcher once control returns to the
                         // event loop.
                         if (!watcher->isError() || !openUrl)
                             return;
                         if (!openUrl(QUrl::fromLocalFile(folder)))
                             Log::write(QStringLiteral("Could not open the folder ") + folder);
                     });
}

void DBusFileManager::openFolder(const QString &folderPath)
{
    if (m_openUrl && !m_openUrl(QUrl::fromLocalFile(folderPath)))
        Log::write(QStringLiteral("Could not open the folder ") + folderPath);
}
