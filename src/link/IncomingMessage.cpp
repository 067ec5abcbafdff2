#include "IncomingMessage.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using nlohmann::json;

namespace {

// A present key of the wrong type fails the whole message; absent and null leave it empty.
struct Reader
{
    const json &object;
    bool ok = true;

    const json *find(const char *key) const
    {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null())
            return nullptr;
        return &*it;
    }

    static QString toText(const json &value)
    {
        const auto &s = value.get_ref<const json::string_t &>();
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }

    std::optional<QString> text(const char *key)
    {
        const json *value = find(key);
        if (!value)
            return std::nullopt;
        if (!value->is_string()) {
            ok = false;
            return std::nullopt;
        }
        return toText(*value);
    }

    std::optional<double> number(const char *key)
    {
        const json *value = find(key);
        if (!value)
            return std::nullopt;
        if (!value->is_number()) {
            ok = false;
            return std::nullopt;
        }
        return value->get<double>();
    }

    std::optional<qint64> integer(const char *key)
    {
        const json *value = find(key);
        if (!value)
            return std::nullopt;
        if (value->is_number_integer() && !value->is_number_unsigned())
            return value->get<qint64>();
        if (value->is_number_unsigned()) {
            const auto u = value->get<json::number_unsigned_t>();
            if (u <= json::number_unsigned_t(std::numeric_limits<qint64>::max()))
                return qint64(u);
        } else if (value->is_number_float()) {
            // 42.0 and 4.2e1 are integral numbers too; 42.5 is not. The parser keeps integer
            // literals beyond 64 bits as doubles, and -9223372036854775809 rounds to -2^63:
            // in this form both bounds are excluded, so nothing outside the range slips in.
            const double d = value->get<double>();
            if (std::isfinite(d) && std::trunc(d) == d && d > -9223372036854775808.0
                && d < 9223372036854775808.0) {
                return qint64(d);
            }
        }
        ok = false;
        return std::nullopt;
    }

    std::optional<bool> boolean(const char *key)
    {
        const json *value = find(key);
        if (!value)
            return std::nullopt;
        if (!value->is_boolean()) {
            ok = false;
            return std::nullopt;
        }
        return value->get<bool>();
    }

    std::optional<QList<NotificationAction>> actions(const char *key)
    {
        const json *value = find(key);
        if (!value)
            return std::nullopt;
        if (!value->is_array()) {
            ok = false;
            return std::nullopt;
        }
        QList<NotificationAction> list;
        list.reserve(qsizetype(value->size()));
        for (const json &element : *value) {
            if (!element.is_object()) {
                ok = false;
                return std::nullopt;
            }
            Reader r{element};
            NotificationAction action;
            const auto id = r.text("id");
            const auto label = r.text("label");
            const auto hasRemoteInput = r.boolean("hasRemoteInput");
            action.remoteInputKey = r.text("remoteInputKey");
            if (!r.ok || !id || !label || !hasRemoteInput) {
                ok = false;
                return std::nullopt;
            }
            action.id = *id;
            action.label = *label;
            action.hasRemoteInput = *hasRemoteInput;
            list.append(action);
        }
        return list;
    }
};

} // namespace

std::optional<IncomingMessage> IncomingMessage::decode(const QByteArray &utf8)
{
    // Parse without exceptions; the parser rejects ill-formed UTF-8 inside strings.
    const json document = json::parse(utf8.cbegin(), utf8.cend(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;

    Reader r{document};
    const std::optional<QString> type = r.text("type");
    if (!type)
        return std::nullopt;

    IncomingMessage m;
    m.type = *type;
    m.id = r.text("id");
    m.appName = r.text("appName");
    m.appPackage = r.text("appPackage");
    m.title = r.text("title");
    m.text = r.text("text");
    m.timestamp = r.number("timestamp");
    m.actions = r.actions("actions");
    m.url = r.text("url");
    m.batteryLevel = r.integer("batteryLevel");
    m.isCharging = r.boolean("isCharging");
    m.imageData = r.text("imageData");
    m.fileName = r.text("fileName");
    m.callState = r.text("callState");
    m.phoneNumber = r.text("phoneNumber");
    m.contactName = r.text("contactName");
    if (!r.ok)
        return std::nullopt;
    return m;
}
