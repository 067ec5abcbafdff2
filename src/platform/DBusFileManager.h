#pragma once

#include "FileManager.h"

#include <QDBusConnection>

#include <functional>

class QUrl;

// Shows files through the org.freedesktop.FileManager1 service of the session bus, which
// the common file managers provide; without it the containing folder opens in the desktop's
// handler for folders, with nothing selected.
class DBusFileManager final : public FileManager
{
public:
    using OpenUrl = std::function<bool(const QUrl &)>;

    DBusFileManager(QDBusConnection bus, OpenUrl openUrl);

    // Goes on over `bus` from now on: the one in use was lost and a new one made.
    void setBus(const QDBusConnection &bus) { m_bus = bus; }

    void showItem(const QString &filePath) override;
    void openFolder(const QString &folderPath) override;

private:
    QDBusConnection m_bus;
    OpenUrl m_openUrl;
};
