// The phone's message decoder reads JSON in one streaming pass. Its rules are stated as those
// of a document tree, so a plain tree-based reading of the same bytes is the oracle: both must
// accept the same messages and agree on every field.
#include "FuzzSupport.h"

#include "link/IncomingMessage.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using nlohmann::json;

namespace {

// Reads known keys from a tree; `ok` turns false on a present key of the wrong kind.
struct TreeReader
{
    // Held by reference, so the tree must outlive the reader; in treeDecode and treeAction it
    // lives for the whole call.
    const json &object;
    // Once false it stays false. Absent or null keys leave it untouched, so only a present key of
    // the wrong kind rejects the message.
    bool ok = true;

    // A null value counts as absent: {"title": null} reads like a message with no title and keeps
    // ok true.
    const json *find(const char *key) const
    {
        const auto it = object.find(key);
        return it == object.end() || it->is_null() ? nullptr : &*it;
    }

    std::optional<std::string> utf8(const char *key)
    {
        const json *v = find(key);
        if (!v)
            return std::nullopt;
        if (!v->is_string()) {
            ok = false;
            return std::nullopt;
        }
        return v->get<std::string>();
    }

    std::optional<QString> text(const char *key)
    {
        const std::optional<std::string> s = utf8(key);
        if (!s)
            return std::nullopt;
        return QString::fromUtf8(s->data(), qsizetype(s->size()));
    }

    std::optional<bool> boolean(const char *key)
    {
        const json *v = find(key);
        if (!v)
            return std::nullopt;
        if (!v->is_boolean()) {
            ok = false;
            return std::nullopt;
        }
        return v->get<bool>();
    }

    std::optional<double> number(const char *key)
    {
        const json *v = find(key);
        if (!v)
            return std::nullopt;
        // Unsigned is tested first because nlohmann's is_number_integer is also true for unsigned
        // values, and reading a large unsigned one as signed would wrap.
        if (v->is_number_unsigned())
            return double(v->get<json::number_unsigned_t>());
        if (v->is_number_integer())
            return double(v->get<json::number_integer_t>());
        if (v->is_number_float())
            return v->get<double>();
        ok = false;
        return std::nullopt;
    }

    // A whole number within signed 64 bits, whatever its JSON spelling.
    std::optional<qint64> integral(const char *key)
    {
        const json *v = find(key);
        if (!v)
            return std::nullopt;
        if (v->is_number_unsigned()) {
            const auto u = v->get<json::number_unsigned_t>();
            // Values above the signed maximum, such as 9223372036854775808, fall through to ok =
            // false.
            if (u <= json::number_unsigned_t(std::numeric_limits<qint64>::max()))
                return qint64(u);
        } else if (v->is_number_integer()) {
            return qint64(v->get<json::number_integer_t>());
        } else if (v->is_number_float()) {
            const double d = v->get<double>();
            // 2^63, the first double beyond signed 64 bits. The comparisons are strict, so the
            // cast below stays in range. For example, 3.0 gives 3, while 3.5 fails the trunc test.
            const double bound = 9223372036854775808.0;
            if (std::isfinite(d) && std::trunc(d) == d && d > -bound && d < bound)
                return qint64(d);
        }
        ok = false;
        return std::nullopt;
    }
};

// Any non-object item, a missing id, label or hasRemoteInput, or any key of the wrong kind yields
// nullopt. Only remoteInputKey may be absent.
std::optional<NotificationAction> treeAction(const json &value)
{
    if (!value.is_object())
        return std::nullopt;
    TreeReader r{value};
    const auto id = r.text("id");
    const auto label = r.text("label");
    const auto hasRemoteInput = r.boolean("hasRemoteInput");
    const auto remoteInputKey = r.text("remoteInputKey");
    // All four keys are read before this test, so ok reflects every one of them and not just the
    // first.
    if (!r.ok || !id || !label || !hasRemoteInput)
        return std::nullopt;
    NotificationAction action;
    action.id = *id;
    action.label = *label;
    action.hasRemoteInput = *hasRemoteInput;
    action.remoteInputKey = remoteInputKey;
    return action;
}

std::optional<IncomingMessage> treeDecode(const QByteArray &utf8)
{
    // No callback and exceptions off: malformed JSON comes back as a discarded value instead of
    // throwing.
    const json document = json::parse(utf8.cbegin(), utf8.cend(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    TreeReader r{document};
    IncomingMessage m;
    const auto type = r.text("type");
    m.id = r.text("id");
    m.appName = r.text("appName");
    m.appPackage = r.text("appPackage");
    m.title = r.text("title");
    m.text = r.text("text");
    m.timestamp = r.number("timestamp");
    m.url = r.text("url");
    m.batteryLevel = r.integral("batteryLevel");
    m.isCharging = r.boolean("isCharging");
    // Kept as the raw UTF-8 string, with no conversion to QString.
    m.imageData = r.utf8("imageData");
    m.fileName = r.text("fileName");
    m.callState = r.text("callState");
    m.phoneNumber = r.text("phoneNumber");
    m.contactName = r.text("contactName");
    // A present but non-array value rejects the whole message, and so does any bad item. An empty
    // array gives an engaged, empty list, which is distinct from an absent key.
    if (const json *actions = r.find("actions")) {
        if (!actions->is_array())
            return std::nullopt;
        m.actions.emplace();
        for (const json &item : *actions) {
            const auto action = treeAction(item);
            if (!action)
                return std::nullopt;
            m.actions->append(*action);
        }
    }
    // Checked after every field is read, so a wrong-kind field rejects the message even when type
    // is valid.
    if (!r.ok || !type)
        return std::nullopt;
    m.type = *type;
    return m;
}

// Exact equality: the decoder must not normalise anything, that is the store's job.
bool sameAction(const NotificationAction &a, const NotificationAction &b)
{
    return a.id == b.id && a.label == b.label && a.hasRemoteInput == b.hasRemoteInput
           && a.remoteInputKey == b.remoteInputKey;
}

// Two absent values count as equal. Two NaNs also count as equal, since NaN never equals itself
// under ==.
bool sameNumber(const std::optional<double> &a, const std::optional<double> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || *a == *b || (std::isnan(*a) && std::isnan(*b));
}

void compare(const IncomingMessage &a, const IncomingMessage &b)
{
    FUZZ_CHECK(a.type == b.type);
    FUZZ_CHECK(a.id == b.id);
    FUZZ_CHECK(a.appName == b.appName);
    FUZZ_CHECK(a.appPackage == b.appPackage);
    FUZZ_CHECK(a.title == b.title);
    FUZZ_CHECK(a.text == b.text);
    FUZZ_CHECK(sameNumber(a.timestamp, b.timestamp));
    FUZZ_CHECK(a.url == b.url);
    FUZZ_CHECK(a.batteryLevel == b.batteryLevel);
    FUZZ_CHECK(a.isCharging == b.isCharging);
    FUZZ_CHECK(a.imageData == b.imageData);
    FUZZ_CHECK(a.fileName == b.fileName);
    FUZZ_CHECK(a.callState == b.callState);
    FUZZ_CHECK(a.phoneNumber == b.phoneNumber);
    FUZZ_CHECK(a.contactName == b.contactName);
    FUZZ_CHECK(a.actions.has_value() == b.actions.has_value());
    if (a.actions) {
        // Sizes are compared before the items; the items are then matched in order, position by
        // position.
        FUZZ_CHECK(a.actions->size() == b.actions->size());
        for (qsizetype i = 0; i < a.actions->size(); ++i)
            FUZZ_CHECK(sameAction(a.actions->at(i), b.actions->at(i)));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzSetUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray utf8 = fuzzBytes(data, size);
    const std::optional<IncomingMessage> streamed = IncomingMessage::decode(utf8);
    const std::optional<IncomingMessage> tree = treeDecode(utf8);
    // Both decoders must reach the same verdict. Because of this check, tree is engaged whenever
    // streamed is, and compare relies on that.
    FUZZ_CHECK(streamed.has_value() == tree.has_value());
    if (streamed)
        compare(*streamed, *tree);
    return 0;
}
