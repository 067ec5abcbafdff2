#include "IncomingMessage.h"

#include "ReadPages.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

using nlohmann::json;

namespace {

// The message is read in one pass of the library's event (SAX) parser straight into the
// record, without building a document tree first: every message from the phone goes
// through here. The rules are those of a tree: a key that appears twice counts with its last
// value, `null` counts as absent, unknown keys are skipped whatever they hold, and a known
// key of the wrong JSON type fails the whole message.

enum class Field {
    type, id, appName, appPackage, title, text, timestamp, actions, url, batteryLevel,
    isCharging, imageData, fileName, callState, phoneNumber, contactName, unknown
};
constexpr size_t fieldCount = size_t(Field::unknown);

constexpr std::array<std::string_view, fieldCount> fieldNames = {
    "type", "id", "appName", "appPackage", "title", "text", "timestamp", "actions", "url",
    "batteryLevel", "isCharging", "imageData", "fileName", "callState", "phoneNumber",
    "contactName"};

enum class ActionField { id, label, hasRemoteInput, remoteInputKey, unknown };
constexpr size_t actionFieldCount = size_t(ActionField::unknown);

constexpr std::array<std::string_view, actionFieldCount> actionFieldNames = {
    "id", "label", "hasRemoteInput", "remoteInputKey"};

template<typename Enum, size_t N>
Enum lookUp(const std::array<std::string_view, N> &names, std::string_view key)
{
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == key)
            return Enum(i);
    }
    return Enum(N);
}

// One scalar JSON value.
struct Scalar
{
    enum Kind { null, boolean, integer, unsignedInteger, floating, string } kind;
    bool b = false;
    json::number_integer_t i = 0;
    json::number_unsigned_t u = 0;
    double d = 0;
    std::string *s = nullptr;

    std::optional<double> number() const
    {
        switch (kind) {
        case integer: return double(i);
        case unsignedInteger: return double(u);
        case floating: return d;
        default: return std::nullopt;
        }
    }

    // A number with an integral value within signed 64 bits.
    std::optional<qint64> integral() const
    {
        constexpr double bound = 9223372036854775808.0; // 2^63
        switch (kind) {
        case integer:
            return qint64(i);
        case unsignedInteger:
            if (u <= json::number_unsigned_t(std::numeric_limits<qint64>::max()))
                return qint64(u);
            return std::nullopt;
        case floating:
            // 42.0 and 4.2e1 are integral numbers too; 42.5 is not. Integer literals beyond
            // 64 bits arrive here as doubles, and -9223372036854775809 rounds to -2^63: in this
            // form both bounds are excluded, so nothing outside the range slips in.
            if (std::isfinite(d) && std::trunc(d) == d && d > -bound && d < bound)
                return qint64(d);
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }

    QString text() const { return QString::fromUtf8(s->data(), qsizetype(s->size())); }
};

class MessageReader final : public json::json_sax_t
{
public:
    // `inputSize`: the message's length in bytes, a bound for any text in it.
    explicit MessageReader(size_t inputSize)
        : m_inputSize(inputSize)
    {}

    std::optional<IncomingMessage> result()
    {
        if (m_level != Level::done || !m_hasType)
            return std::nullopt;
        for (bool wrong : m_wrong) {
            if (wrong)
                return std::nullopt;
        }
        return std::move(m_message);
    }

    bool null() override { return scalar({Scalar::null}); }
    bool boolean(bool value) override
    {
        Scalar s{Scalar::boolean};
        s.b = value;
        return scalar(s);
    }
    bool number_integer(number_integer_t value) override
    {
        Scalar s{Scalar::integer};
        s.i = value;
        return scalar(s);
    }
    bool number_unsigned(number_unsigned_t value) override
    {
        Scalar s{Scalar::unsignedInteger};
        s.u = value;
        return scalar(s);
    }
    bool number_float(number_float_t value, const string_t &) override
    {
        Scalar s{Scalar::floating};
        s.d = value;
        return scalar(s);
    }
    bool string(string_t &value) override
    {
        Scalar s{Scalar::string};
        s.s = &value;
        return scalar(s);
    }
    bool binary(binary_t &) override { return false; }

    bool key(string_t &name) override
    {
        if (m_skip > 0)
            return true;
        if (m_level == Level::top) {
            m_field = lookUp<Field>(fieldNames, name);
            reset(m_field);
            // `name` is the parser's own buffer, which the value is read into next. A
            // screenshot's text is tens of MiB: given room for all of it at once, the buffer
            // is not grown step by step, each step a copy with the old one still resident.
            // Room not written to takes no memory.
            if (m_field == Field::imageData && m_inputSize >= largeText)
                name.reserve(m_inputSize);
        } else if (m_level == Level::action) {
            m_actionField = lookUp<ActionField>(actionFieldNames, name);
            resetAction(m_actionField);
        }
        return true;
    }

    bool start_object(std::size_t) override
    {
        if (m_skip > 0) {
            ++m_skip;
            return true;
        }
        switch (m_level) {
        case Level::start:
            m_level = Level::top;
            return true;
        case Level::actions:
            m_level = Level::action;
            m_action = {};
            m_actionWrong = {};
            m_actionPresent = {};
            return true;
        default:
            return skipContainer();
        }
    }

    bool end_object() override
    {
        if (m_skip > 0) {
            --m_skip;
            return true;
        }
        if (m_level == Level::action) {
            finishAction();
            m_level = Level::actions;
        } else {
            m_level = Level::done;
        }
        return true;
    }

    bool start_array(std::size_t) override
    {
        if (m_skip > 0) {
            ++m_skip;
            return true;
        }
        if (m_level == Level::top && m_field == Field::actions) {
            m_level = Level::actions;
            m_message.actions.emplace();
            return true;
        }
        return skipContainer();
    }

    bool end_array() override
    {
        if (m_skip > 0) {
            --m_skip;
            return true;
        }
        m_level = Level::top; // the end of the actions list
        return true;
    }

    bool parse_error(std::size_t, const std::string &,
                     const nlohmann::detail::exception &) override
    {
        return false;
    }

private:
    static constexpr size_t largeText = 1024 * 1024;

    // Where the next value lands.
    enum class Level { start, top, actions, action, done };

    // A container where a scalar or nothing is wanted: wrong for a known key, skipped whole.
    bool skipContainer()
    {
        switch (m_level) {
        case Level::start:
        case Level::done:
            return false; // the message is not an object
        case Level::top:
            markWrong(m_field);
            break;
        case Level::actions:
            markWrong(Field::actions); // an action must be an object
            break;
        case Level::action:
            if (m_actionField != ActionField::unknown)
                m_actionWrong[size_t(m_actionField)] = true;
            break;
        }
        m_skip = 1;
        return true;
    }

    bool scalar(const Scalar &value)
    {
        if (m_skip > 0)
            return true;
        switch (m_level) {
        case Level::start:
        case Level::done:
            return false; // the message is not an object
        case Level::top:
            assign(value);
            return true;
        case Level::actions:
            markWrong(Field::actions); // an action must be an object, null included
            return true;
        case Level::action:
            assignAction(value);
            return true;
        }
        return false;
    }

    void markWrong(Field field)
    {
        if (field != Field::unknown)
            m_wrong[size_t(field)] = true;
    }

    // Forgets an earlier value of a repeated key.
    void reset(Field field)
    {
        if (field == Field::unknown)
            return;
        m_wrong[size_t(field)] = false;
        IncomingMessage &m = m_message;
        switch (field) {
        case Field::type: m_hasType = false; m.type.clear(); break;
        case Field::id: m.id.reset(); break;
        case Field::appName: m.appName.reset(); break;
        case Field::appPackage: m.appPackage.reset(); break;
        case Field::title: m.title.reset(); break;
        case Field::text: m.text.reset(); break;
        case Field::timestamp: m.timestamp.reset(); break;
        case Field::actions: m.actions.reset(); break;
        case Field::url: m.url.reset(); break;
        case Field::batteryLevel: m.batteryLevel.reset(); break;
        case Field::isCharging: m.isCharging.reset(); break;
        case Field::imageData: m.imageData.reset(); break;
        case Field::fileName: m.fileName.reset(); break;
        case Field::callState: m.callState.reset(); break;
        case Field::phoneNumber: m.phoneNumber.reset(); break;
        case Field::contactName: m.contactName.reset(); break;
        case Field::unknown: break;
        }
    }

    void assign(const Scalar &value)
    {
        if (m_field == Field::unknown || value.kind == Scalar::null)
            return;
        IncomingMessage &m = m_message;
        const auto text = [&](std::optional<QString> &target) {
            if (value.kind == Scalar::string)
                target = value.text();
            else
                markWrong(m_field);
        };
        switch (m_field) {
        case Field::type:
            if (value.kind == Scalar::string) {
                m.type = value.text();
                m_hasType = true;
            } else {
                markWrong(m_field);
            }
            break;
        case Field::id: text(m.id); break;
        case Field::appName: text(m.appName); break;
        case Field::appPackage: text(m.appPackage); break;
        case Field::title: text(m.title); break;
        case Field::text: text(m.text); break;
        case Field::url: text(m.url); break;
        case Field::imageData:
            // Taken over from the parser, not copied.
            if (value.kind == Scalar::string)
                m.imageData = std::move(*value.s);
            else
                markWrong(m_field);
            break;
        case Field::fileName: text(m.fileName); break;
        case Field::callState: text(m.callState); break;
        case Field::phoneNumber: text(m.phoneNumber); break;
        case Field::contactName: text(m.contactName); break;
        case Field::timestamp:
            m.timestamp = value.number();
            if (!m.timestamp)
                markWrong(m_field);
            break;
        case Field::batteryLevel:
            m.batteryLevel = value.integral();
            if (!m.batteryLevel)
                markWrong(m_field);
            break;
        case Field::isCharging:
            if (value.kind == Scalar::boolean)
                m.isCharging = value.b;
            else
                markWrong(m_field);
            break;
        case Field::actions:
            markWrong(m_field);
            break;
        case Field::unknown:
            break;
        }
    }

    void resetAction(ActionField field)
    {
        if (field == ActionField::unknown)
            return;
        m_actionWrong[size_t(field)] = false;
        m_actionPresent[size_t(field)] = false;
        if (field == ActionField::remoteInputKey)
            m_action.remoteInputKey.reset();
    }

    void assignAction(const Scalar &value)
    {
        if (m_actionField == ActionField::unknown || value.kind == Scalar::null)
            return;
        const size_t index = size_t(m_actionField);
        const bool wanted = m_actionField == ActionField::hasRemoteInput
                                ? value.kind == Scalar::boolean
                                : value.kind == Scalar::string;
        if (!wanted) {
            m_actionWrong[index] = true;
            return;
        }
        m_actionPresent[index] = true;
        switch (m_actionField) {
        case ActionField::id: m_action.id = value.text(); break;
        case ActionField::label: m_action.label = value.text(); break;
        case ActionField::hasRemoteInput: m_action.hasRemoteInput = value.b; break;
        case ActionField::remoteInputKey: m_action.remoteInputKey = value.text(); break;
        case ActionField::unknown: break;
        }
    }

    void finishAction()
    {
        bool ok = m_actionPresent[size_t(ActionField::id)]
                  && m_actionPresent[size_t(ActionField::label)]
                  && m_actionPresent[size_t(ActionField::hasRemoteInput)];
        for (bool wrong : m_actionWrong)
            ok = ok && !wrong;
        if (ok)
            m_message.actions->append(std::move(m_action));
        else
            markWrong(Field::actions);
    }

    const size_t m_inputSize;
    IncomingMessage m_message;
    bool m_hasType = false;
    std::array<bool, fieldCount> m_wrong{};
    Level m_level = Level::start;
    Field m_field = Field::unknown;
    int m_skip = 0; // depth inside a value that is skipped whole

    NotificationAction m_action;
    ActionField m_actionField = ActionField::unknown;
    std::array<bool, actionFieldCount> m_actionWrong{};
    std::array<bool, actionFieldCount> m_actionPresent{};
};

} // namespace

namespace {

template<typename Iterator>
std::optional<IncomingMessage> parse(Iterator begin, Iterator end, size_t size)
{
    MessageReader reader(size);
    try {
        // Strict: one value and nothing after it; ill-formed UTF-8 is a parse error.
        if (!json::sax_parse(begin, end, &reader))
            return std::nullopt;
    } catch (const std::exception &) {
        return std::nullopt;
    }
    return reader.result();
}

} // namespace

std::optional<IncomingMessage> IncomingMessage::decode(const QByteArray &utf8)
{
    return parse(utf8.cbegin(), utf8.cend(), size_t(utf8.size()));
}

std::optional<IncomingMessage> IncomingMessage::decodeReleasing(QByteArray &utf8)
{
    // Shared bytes are someone else's too: they are only read.
    if (!utf8.isDetached() || utf8.size() <= keptReadable)
        return decode(utf8);
    const char *begin = utf8.constData();
    const char *end = begin + utf8.size();
    return parse(ReadPages::Reader(begin, keptReadable), ReadPages::Reader(end),
                 size_t(utf8.size()));
}
