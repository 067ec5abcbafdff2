// pelorn: links reach the running Pelorn from any program or web page. The whole input is one
// link handed over as a second start would hand it. Only pelorn://refer/CODE may leave a
// trace, a code fit to be logged, and no link may open anything.
#include "FuzzSupport.h"

#include "app/AppDelegate.h"
#include "app/ReferralSharing.h"
#include "fakes/MemoryPreferences.h"

namespace {

bool printable(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzSetUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString link = QString::fromUtf8(fuzzBytes(data, size));
    MemoryPreferences preferences;
    int opened = 0;
    AppServices services;
    services.openUrl = [&opened](const QUrl &) {
        ++opened;
        return true;
    };
    {
        AppDelegate delegate(preferences, std::move(services));
        delegate.handleURL(link);
    }
    fuzzDrainEvents();

    FUZZ_CHECK(opened == 0);
    if (const std::optional<QString> code = preferences.text(ReferralSharing::codeKey)) {
        FUZZ_CHECK(!code->isEmpty());
        FUZZ_CHECK(printable(*code));
        FUZZ_CHECK(link.startsWith(QLatin1String("pelorn:"), Qt::CaseInsensitive));
        FUZZ_CHECK(!code->contains(QLatin1Char('/')) || link.contains(QLatin1String("%2F"),
                                                                       Qt::CaseInsensitive));
    }
    return 0;
}
