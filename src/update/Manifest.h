#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One platform's entry of the update manifest.
struct PlatformInfo
{
    QString version;
    std::optional<qint64> build; // decoded, not used
    std::optional<QString> releaseNotes;
    QString downloadUrl;
    std::optional<QString> fileSize; // display text such as "12.4 MB", shown unchanged
};

// The update manifest served as "/update.json".
struct Manifest
{
    PlatformInfo mac;

    // A missing required member or a member of the wrong type fails the whole manifest;
    // unknown members are ignored and an optional member set to null counts as absent.
    static std::optional<Manifest> decode(const QByteArray &utf8);
};
