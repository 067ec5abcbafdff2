/*
 * Decodes the update manifest's JSON: the document is parsed without exceptions, its "mac" member
 * goes to decodePlatform, and a Reader reads each member, clearing its ok flag on a present member
 * of the wrong kind.
 */
#include "Manifest.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using nlohmann::json;

namespace {

// Reads the members of one object; a present member of the wrong kind fails the reader.
struct Reader
{
    const json &object;
    // Set false by any wrong-kind member and never set back, so callers check it once after all
    // reads.
    bool ok = true;

    const json *find(const char *key) const
    {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null())
            return nullptr;
        return &*it;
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
        const auto &s = value->get_ref<const json::string_t &>();
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }

    std::optional<qint64> integer(const char *key)
    {
        const json *value = find(key);
        if (!value)
            return std::nullopt;
        if (value->is_number_unsigned()) {
            const auto u = value->get<json::number_unsigned_t>();
            // An unsigned value above the qint64 maximum falls through to the failure below rather
            // than wrapping.
            if (u <= json::number_unsigned_t(std::numeric_limits<qint64>::max()))
                return qint64(u);
        } else if (value->is_number_integer()) {
            return value->get<qint64>();
        } else if (value->is_number_float()) {
            // 42.0 is an integral number too; 42.5 is not.
            const double d = value->get<double>();
            // The bounds are the qint64 range as doubles; the upper one is exclusive because 2^63
            // itself is one past qint64's maximum.
            if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0
                && d < 9223372036854775808.0)
                return qint64(d);
        }
        ok = false;
        return std::nullopt;
    }
};

std::optional<PlatformInfo> decodePlatform(const json &object)
{
    if (!object.is_object())
        return std::nullopt;
    Reader r{object};
    const std::optional<QString> version = r.text("version");
    const std::optional<QString> downloadUrl = r.text("download_url");
    PlatformInfo info;
    info.build = r.integer("build");
    info.releaseNotes = r.text("release_notes");
    info.fileSize = r.text("file_size");
    // Checked after every read, so a wrong-kind optional member, such as a string "build", also
    // rejects the entry, as does a missing version or download_url.
    if (!r.ok || !version || !downloadUrl)
        return std::nullopt;
    info.version = *version;
    info.downloadUrl = *downloadUrl;
    return info;
}

} // namespace

std::optional<Manifest> Manifest::decode(const QByteArray &utf8)
{
    // Parse without exceptions; the parser rejects ill-formed UTF-8 inside strings.
    const json document = json::parse(utf8.cbegin(), utf8.cend(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    const auto mac = document.find("mac");
    // A missing "mac" fails here; a "mac" of null or any other non-object fails in decodePlatform,
    // and other top-level members are ignored.
    if (mac == document.end())
        return std::nullopt;
    const std::optional<PlatformInfo> info = decodePlatform(*mac);
    if (!info)
        return std::nullopt;
    return Manifest{*info};
}
