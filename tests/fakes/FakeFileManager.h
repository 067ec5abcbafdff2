#pragma once

#include "platform/FileManager.h"

#include <QStringList>

// Records what the file manager was asked to show.
class FakeFileManager final : public FileManager
{
public:
    QStringList shownItems;
    QStringList openedFolders;

    void showItem(const QString &filePath) override { shownItems.append(filePath); }
    void openFolder(const QString &folderPath) override { openedFolders.append(folderPath); }
};
