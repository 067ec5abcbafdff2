/*
 * Turns a store's state into bytes and back with QDataStream, under a mark and a format version
 * that must match exactly. encodeStoreState writes the fields in one fixed order and
 * decodeStoreState reads them back in that same order, so any field added or moved must change
 * both together. Each list is preceded by its count, and the reader checks that count against a
 * cap before reserving or looping. Sets and app names are written sorted, so an equal state gives
 * equal bytes. Decoding gives nullopt on a wrong mark or version, a stream error, a count over its
 * cap, or bytes left over.
 */
#include "StoreState.h"

#include "NotificationStore.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringList>

namespace {

// "PSt1": the format's mark; the version follows it.
constexpr quint32 formatMark = 0x50537431;
// The decoder refuses any other version, so data in an older layout is dropped rather than
// misread.
constexpr quint16 formatVersion = 1;
// Both encode and decode pin this, so each type's byte form does not change with the Qt version
// running.
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;

// The most entries a store's sets and its app names hold in practice is far below these;
// they only keep a damaged count from making a huge list.
constexpr quint32 maxSetEntries = 100'000;
// Above PhoneTextLimits::maxActions (ten), so a notification bounded there reads back; the cap
// only stops damaged counts.
constexpr quint32 maxActions = 64;

void writeText(QDataStream &out, const std::optional<QString> &text)
{
    // The flag comes first and an absent text writes nothing after it, so the reader must read the
    // flag before deciding whether a string follows.
    out << bool(text);
    if (text)
        out << *text;
}

bool readText(QDataStream &in, std::optional<QString> &text)
{
    bool present = false;
    in >> present;
    if (!present) {
        text.reset();
        return in.status() == QDataStream::Ok;
    }
    QString value;
    in >> value;
    text = std::move(value);
    return in.status() == QDataStream::Ok;
}

void writeOptionalNumber(QDataStream &out, const std::optional<qint64> &number)
{
    // The value is written even when absent (as 0), so the reader always reads both and a flag of
    // false with value 7 still gives nullopt.
    out << bool(number) << number.value_or(0);
}

bool readOptionalNumber(QDataStream &in, std::optional<qint64> &number)
{
    bool present = false;
    qint64 value = 0;
    in >> present >> value;
    number = present ? std::optional<qint64>(value) : std::nullopt;
    return in.status() == QDataStream::Ok;
}

// The count of a list that follows, refused beyond `limit`.
bool readCount(QDataStream &in, quint32 limit, quint32 &count)
{
    in >> count;
    // Checked before any reserve, so a damaged count such as 0xffffffff fails here instead of
    // allocating.
    return in.status() == QDataStream::Ok && count <= limit;
}

// In order: the same set gives the same bytes, whatever the order it was filled in.
void writeSet(QDataStream &out, const QSet<QString> &set)
{
    QStringList entries(set.cbegin(), set.cend());
    entries.sort();
    out << quint32(entries.size());
    for (const QString &entry : std::as_const(entries))
        out << entry;
}

bool readSet(QDataStream &in, QSet<QString> &set)
{
    quint32 count = 0;
    if (!readCount(in, maxSetEntries, count))
        return false;
    set.clear();
    // Stops at the first stream error, so a truncated stream does not go on inserting empty
    // strings.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString entry;
        in >> entry;
        set.insert(std::move(entry));
    }
    return in.status() == QDataStream::Ok;
}

void writeNotification(QDataStream &out, const PhoneNotification &n)
{
    // Must match readNotification field for field; the url goes after the actions, not among the
    // other texts.
    out << n.id << n.appName << n.appPackage << n.title << n.text << n.timestamp;
    out << quint32(n.actions.size());
    for (const NotificationAction &action : n.actions) {
        out << action.id << action.label << action.hasRemoteInput;
        writeText(out, action.remoteInputKey);
    }
    writeText(out, n.url);
}

bool readNotification(QDataStream &in, PhoneNotification &n)
{
    in >> n.id >> n.appName >> n.appPackage >> n.title >> n.text >> n.timestamp;
    quint32 actions = 0;
    if (!readCount(in, maxActions, actions))
        return false;
    n.actions.clear();
    // Safe to reserve: readCount has already capped actions at 64.
    n.actions.reserve(actions);
    for (quint32 i = 0; i < actions; ++i) {
        NotificationAction action;
        in >> action.id >> action.label >> action.hasRemoteInput;
        if (!readText(in, action.remoteInputKey))
            return false;
        n.actions.append(std::move(action));
    }
    return readText(in, n.url);
}

} // namespace

QByteArray encodeStoreState(const StoreState &state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << formatMark << formatVersion;

    out << quint32(state.notifications.size());
    for (const PhoneNotification &n : state.notifications)
        writeNotification(out, n);
    // Four flags between the notifications and the battery level, in the order decodeStoreState
    // reads them.
    out << state.serverListening << state.serverEncrypted << state.webSocketConnected
        << state.bluetoothConnected;
    writeOptionalNumber(out, state.batteryLevel);
    out << state.charging;
    writeSet(out, state.blockedApps);
    out << state.unreadCount << state.findingPhone;
    writeText(out, state.callState);
    writeText(out, state.callNumber);
    writeText(out, state.callContact);
    writeSet(out, state.pinnedIds);
    // Sorted like writeSet, so the same map gives the same bytes whatever its insertion order.
    QStringList packages = state.seenApps.keys();
    packages.sort();
    out << quint32(packages.size());
    for (const QString &package : std::as_const(packages))
        out << package << state.seenApps.value(package);
    out << quint32(state.screenshots.size());
    for (const ReceivedScreenshot &shot : state.screenshots)
        out << shot.id << shot.fileName << shot.filePath << shot.timestamp;
    return bytes;
}

std::optional<StoreState> decodeStoreState(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(streamVersion);
    quint32 mark = 0;
    quint16 version = 0;
    in >> mark >> version;
    if (in.status() != QDataStream::Ok || mark != formatMark || version != formatVersion)
        return std::nullopt;

    StoreState state;
    quint32 count = 0;
    // The notification count is capped by the store's own limit rather than maxSetEntries.
    if (!readCount(in, NotificationStore::maxNotifications, count))
        return std::nullopt;
    state.notifications.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        PhoneNotification n;
        if (!readNotification(in, n))
            return std::nullopt;
        state.notifications.append(std::move(n));
    }
    in >> state.serverListening >> state.serverEncrypted >> state.webSocketConnected
        >> state.bluetoothConnected;
    if (!readOptionalNumber(in, state.batteryLevel))
        return std::nullopt;
    in >> state.charging;
    if (!readSet(in, state.blockedApps))
        return std::nullopt;
    in >> state.unreadCount >> state.findingPhone;
    if (!readText(in, state.callState) || !readText(in, state.callNumber)
        || !readText(in, state.callContact) || !readSet(in, state.pinnedIds)
        || !readCount(in, maxSetEntries, count))
        return std::nullopt;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString package;
        QString name;
        in >> package >> name;
        // A repeated package replaces the earlier entry, so its name is the one read last.
        state.seenApps.insert(std::move(package), std::move(name));
    }
    if (!readCount(in, maxSetEntries, count))
        return std::nullopt;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        ReceivedScreenshot shot;
        in >> shot.id >> shot.fileName >> shot.filePath >> shot.timestamp;
        // A failed read leaves the loop but may still append one partly read entry; the final
        // status check then rejects the whole state.
        state.screenshots.append(std::move(shot));
    }
    // Everything read, and nothing after it.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return state;
}
