#include "CanonicalText.h"

// Below U+0300 no character decomposes or combines with a neighbour, so such a text is
// already in form C. Ids, packages and most names from the phone take this path.
bool isPlainlyCanonical(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x300)
            return false;
    }
    return true;
}

QString canonicalText(const QString &text)
{
    if (isPlainlyCanonical(text))
        return text;
    return text.normalized(QString::NormalizationForm_C);
}

bool sameText(const QString &a, const QString &b)
{
    return a == b || canonicalText(a) == canonicalText(b);
}

bool sameText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (!a || !b)
        return !a && !b;
    return sameText(*a, *b);
}
