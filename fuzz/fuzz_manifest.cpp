// The update manifest comes from the network, and version texts decide whether an update is
// offered. The whole input is read as a manifest; its first three lines are also versions,
// and "newer" must behave as an order on them, or an update could be offered forever or
// never.
#include "FuzzSupport.h"

#include "update/Manifest.h"
#include "update/UpdateChecker.h"

namespace {

void checkOrder(const QString &a, const QString &b, const QString &c)
{
    const auto newer = &UpdateChecker::isNewer;
    FUZZ_CHECK(!newer(a, a));
    FUZZ_CHECK(!(newer(a, b) && newer(b, a)));
    if (newer(a, b) && newer(b, c))
        FUZZ_CHECK(newer(a, c));
    // Versions that are neither newer than the other are one version ("1.2" and "1.2.0").
    if (!newer(a, b) && !newer(b, a)) {
        FUZZ_CHECK(newer(a, c) == newer(b, c));
        FUZZ_CHECK(newer(c, a) == newer(c, b));
    }
    // A trailing ".0" names the same version; one more piece names a newer one.
    FUZZ_CHECK(!newer(a + QStringLiteral(".0"), a) && !newer(a, a + QStringLiteral(".0")));
    FUZZ_CHECK(newer(a + QStringLiteral(".1"), a));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzSetUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    if (const std::optional<Manifest> manifest = Manifest::decode(bytes)) {
        // What was accepted must be usable as it stands.
        FUZZ_CHECK(!UpdateChecker::isNewer(manifest->mac.version, manifest->mac.version));
    }

    const QList<QByteArray> lines = fuzzLines(data, size);
    const auto line = [&](qsizetype i) {
        return i < lines.size() ? QString::fromUtf8(lines.at(i)) : QString();
    };
    checkOrder(line(0), line(1), line(2));
    return 0;
}
