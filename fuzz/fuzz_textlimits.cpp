// Cutting a phone's text to size: any UTF-16 text (lone surrogates included) under any limit.
// The result fits the limit; a text that fits stays as it is; any other becomes a beginning of
// itself followed by the cut mark, which neither splits a surrogate pair nor stops more than a
// character's worth of bytes plus a combining sequence short of the limit.
#include "FuzzSupport.h"

#include "store/PhoneTextLimits.h"

#include <QString>

using namespace PhoneTextLimits;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzSetUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // Room for the mark at least.
    const qsizetype limit = 3 + (data[0] | (data[1] << 8)) % 4096;
    QString text((size - 2) / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(data[2 + 2 * i] | (data[3 + 2 * i] << 8)));

    const QString result = bounded(text, limit);
    FUZZ_CHECK(utf8Size(result) <= limit);
    FUZZ_CHECK(utf8Size(result) == QString(result).toUtf8().size());
    if (utf8Size(text) <= limit) {
        FUZZ_CHECK(result == text);
        return 0;
    }
    FUZZ_CHECK(result.endsWith(cutMark));
    const QStringView kept = QStringView(result).chopped(1);
    FUZZ_CHECK(QStringView(text).startsWith(kept));
    // Not inside a pair.
    FUZZ_CHECK(kept.isEmpty() || !kept.back().isHighSurrogate()
               || !text.at(kept.size()).isLowSurrogate());
    // Not much shorter than it could be: a character of up to 4 bytes, and a combining
    // sequence reaching back at most 32 units of up to 3 bytes, are all that may be left out.
    FUZZ_CHECK(utf8Size(kept) + 3 + 4 + 32 * 3 >= limit);
    return 0;
}
