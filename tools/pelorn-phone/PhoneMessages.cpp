/*
 * Builds each of the phone's messages as a nlohmann::json object and turns it into one compact
 * line of JSON text. QString fields are converted to UTF-8 std::string going in, and the dumped
 * text is converted back to QString coming out. Optional fields are only written when they hold a
 * value.
 */
#include "PhoneMessages.h"

#include <nlohmann/json.hpp>

namespace PhoneMessages {

namespace {

using json = nlohmann::json;

// Qt's toStdString yields UTF-8, which is the encoding nlohmann::json expects for its strings.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString dump(const json &object)
{
    // dump() with no indent gives the compact single-line form.
    return QString::fromStdString(object.dump());
}

} // namespace

QString notificationPosted(const Notification &n)
{
    json actions = json::array();
    // Numbering runs across both lists: two plain actions and one reply action give action-0,
    // action-1 and action-2, with the reply button last.
    int index = 0;
    for (const QString &label : n.actions)
        actions.push_back({{"id", "action-" + std::to_string(index++)},
                           {"label", utf8(label)},
                           {"hasRemoteInput", false}});
    for (const QString &label : n.replyActions)
        actions.push_back({{"id", "action-" + std::to_string(index++)},
                           {"label", utf8(label)},
                           {"hasRemoteInput", true},
                           {"remoteInputKey", "reply"}});
    json object = {
        {"type", "notification_posted"}, {"id", utf8(n.id)},
        {"appName", utf8(n.appName)},    {"appPackage", utf8(n.appPackage)},
        {"title", utf8(n.title)},        {"text", utf8(n.text)},
        {"timestamp", n.timestamp},      {"actions", actions},
    };
    // The "url" key is absent when no link is set, rather than present and empty.
    if (n.url)
        object["url"] = utf8(*n.url);
    return dump(object);
}

QString notificationRemoved(const QString &id)
{
    return dump({{"type", "notification_removed"}, {"id", utf8(id)}});
}

QString batteryStatus(qint64 level, bool isCharging)
{
    return dump({{"type", "battery_status"}, {"batteryLevel", level}, {"isCharging", isCharging}});
}

QString callState(const QString &state, const std::optional<QString> &phoneNumber,
                  const std::optional<QString> &contactName)
{
    // Absent phone number or contact name leaves its key out entirely.
    json object = {{"type", "call_state"}, {"callState", utf8(state)}};
    if (phoneNumber)
        object["phoneNumber"] = utf8(*phoneNumber);
    if (contactName)
        object["contactName"] = utf8(*contactName);
    return dump(object);
}

QString screenshot(const QByteArray &imageData, const QString &fileName)
{
    // The image bytes travel as base64 text, since the message is a JSON text frame.
    return dump({{"type", "screenshot"},
                 {"imageData", imageData.toBase64().toStdString()},
                 {"fileName", utf8(fileName)}});
}

QString ping()
{
    // A fixed literal, so there is no need to build a json object for it.
    return QStringLiteral(R"({"type":"ping"})");
}

QString oneLine(const QString &text)
{
    // "a\r\nb" becomes "a  b", with two spaces: each break character is replaced on its own, never
    // merged.
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace PhoneMessages
