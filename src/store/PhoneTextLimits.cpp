#include "PhoneTextLimits.h"

#include "PhoneNotification.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace PhoneTextLimits {

namespace {

// A combining sequence is looked at this far back from the cut: longer ones are cut inside.
constexpr qsizetype graphemeWindow = 32;

// The UTF-8 size of the character at `at`, and how many UTF-16 units it takes.
struct Width
{
    qsizetype bytes;
    qsizetype units;
};

Width widthAt(QStringView text, qsizetype at)
{
    const char16_t c = text[at].unicode();
    if (c < 0x80)
        return {1, 1};
    if (c < 0x800)
        return {2, 1};
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {4, 2};
    // Qt writes a lone surrogate as "?".
    if (QChar::isSurrogate(c))
        return {1, 1};
    return {3, 1};
}

} // namespace

qsizetype utf8Size(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype at = 0; at < text.size();) {
        const Width w = widthAt(text, at);
        bytes += w.bytes;
        at += w.units;
    }
    return bytes;
}

QString bounded(const QString &text, qsizetype maxBytes)
{
    // No UTF-16 unit takes more than three bytes: the usual short text needs no walk.
    if (text.size() <= maxBytes / 3)
        return text;
    const qsizetype markBytes = 3;
    const qsizetype budget = std::max<qsizetype>(0, maxBytes - markBytes);
    qsizetype bytes = 0;
    qsizetype cut = -1; // where the kept beginning ends if the text does not fit
    for (qsizetype at = 0; at < text.size();) {
        const Width w = widthAt(text, at);
        if (cut < 0 && bytes + w.bytes > budget)
            cut = at;
        bytes += w.bytes;
        if (bytes > maxBytes)
            break;
        at += w.units;
    }
    if (bytes <= maxBytes)
        return text;

    // Back to the start of the user-perceived character the cut falls in. Its bounds depend
    // only on what is near it, so only a short stretch before the cut is looked at.
    const qsizetype from = std::max<qsizetype>(0, cut - graphemeWindow);
    const qsizetype to = std::min(text.size(), cut + 2);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme,
                               QStringView(text).sliced(from, to - from));
    finder.setPosition(cut - from);
    if (!finder.isAtBoundary()) {
        const qsizetype start = finder.toPreviousBoundary();
        // At the start of the stretch the sequence may reach further back: cut inside it.
        if (start > 0)
            cut = from + start;
    }
    return text.left(cut) + cutMark;
}

namespace {

// Cuts `text` in place; a text that fits is left as it is, not even copied.
void cutToFit(QString &text, qsizetype maxBytes)
{
    if (text.size() <= maxBytes / 3)
        return;
    QString cut = bounded(text, maxBytes);
    if (!cut.isSharedWith(text))
        text = std::move(cut);
}

} // namespace

bool bound(PhoneNotification &n)
{
    if (utf8Size(n.id) > identifier)
        return false;
    cutToFit(n.appName, appField);
    cutToFit(n.appPackage, appField);
    cutToFit(n.title, title);
    cutToFit(n.text, body);
    if (n.url && utf8Size(*n.url) > url)
        n.url.reset();
    const auto unfit = [](const NotificationAction &action) {
        return utf8Size(action.id) > identifier
               || (action.remoteInputKey && utf8Size(*action.remoteInputKey) > identifier);
    };
    // Usually every action stays: the list is then written only where a label is cut, and a
    // list shared with another copy stays shared.
    if (n.actions.size() <= maxActions
        && std::none_of(n.actions.cbegin(), n.actions.cend(), unfit)) {
        for (qsizetype i = 0; i < n.actions.size(); ++i) {
            const QString &label = n.actions.at(i).label;
            if (label.size() <= actionLabel / 3)
                continue;
            QString cut = bounded(label, actionLabel);
            if (!cut.isSharedWith(label))
                n.actions[i].label = std::move(cut);
        }
        return true;
    }
    QList<NotificationAction> actions;
    for (NotificationAction &action : n.actions) {
        if (actions.size() >= maxActions)
            break;
        if (unfit(action))
            continue;
        action.label = bounded(action.label, actionLabel);
        actions.append(std::move(action));
    }
    n.actions = std::move(actions);
    return true;
}

qsizetype memorySize(const PhoneNotification &n)
{
    qsizetype units = n.id.size() + n.appName.size() + n.appPackage.size() + n.title.size()
                      + n.text.size() + (n.url ? n.url->size() : 0);
    for (const NotificationAction &a : n.actions)
        units += a.id.size() + a.label.size() + (a.remoteInputKey ? a.remoteInputKey->size() : 0);
    return units * qsizetype(sizeof(QChar));
}

} // namespace PhoneTextLimits
