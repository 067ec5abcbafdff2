#pragma once

#include <QString>

// The desktop's file manager.
class FileManager
{
public:
    virtual ~FileManager() = default;

    // Opens the folder of `filePath` with the file selected.
    virtual void showItem(const QString &filePath) = 0;
    virtual void openFolder(const QString &folderPath) = 0;
};
