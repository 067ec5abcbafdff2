#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class NotificationStore;

// Saves a screenshot from the phone into the "Pelorn" folder of the user's Pictures folder,
// puts it on the clipboard and lists it in the store.
class ScreenshotSaver
{
public:
    // The folder the screenshots go to; empty when the user has no Pictures folder.
    static QString folder();

    // The name a received file name is saved under: its last component, so that nothing
    // lands outside the folder. Empty for a name that leaves nothing usable ("", ".", "..").
    static std::optional<QString> plainFileName(const QString &received);

    // Main thread. Logs the outcome; a failed save leaves the clipboard and the list alone.
    // `store` may be null.
    static void save(const QByteArray &data, const QString &fileName, NotificationStore *store);
};
