#include "PhoneNotification.h"

#include "RelativeAge.h"

#include <QDateTime>

#include <algorithm>

double currentUnixTime()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QString PhoneNotification::timeAgo() const
{
    return timeAgo(timestamp, currentUnixTime());
}

QString PhoneNotification::timeAgo(double timestamp, double now)
{
    return relativeAge(timestamp, now);
}

PhoneNotification PhoneNotification::canonical() const
{
    PhoneNotification copy = *this;
    copy.makeCanonical();
    return copy;
}

bool PhoneNotification::makeCanonical()
{
    // Ids are nearly always canonical already: canonicalText then hands back the same shared
    // text, and nothing is written, so a shared action list is not copied either.
    bool changed = false;
    const auto update = [&changed](QString &text) {
        if (isPlainlyCanonical(text))
            return;
        QString canonicalForm = canonicalText(text);
        if (canonicalForm.isSharedWith(text))
            return;
        text = std::move(canonicalForm);
        changed = true;
    };
    update(id);
    update(appPackage);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QString &actionId = actions.at(i).id;
        if (isPlainlyCanonical(actionId))
            continue;
        QString canonicalId = canonicalText(actionId);
        if (!canonicalId.isSharedWith(actionId)) {
            actions[i].id = std::move(canonicalId);
            changed = true;
        }
    }
    return changed;
}

namespace {

// The pack is a sequence of slots in a fixed order: id, app name, package, title, text, web
// address, the number of actions, then each action's id, label, whether it takes typed text
// (one unit, 0 or 1) and its reply key. Numbers take two UTF-16 units, the low half first; a
// text slot is its length followed by its units, and these lengths stand for a null text and
// an absent optional one.
constexpr quint32 nullText = 0xffffffff;
constexpr quint32 absentText = 0xfffffffe;

qsizetype slotSize(const QString &text)
{
    return 2 + text.size();
}

qsizetype slotSize(const std::optional<QString> &text)
{
    return text ? slotSize(*text) : 2;
}

class Writer
{
public:
    explicit Writer(QChar *at)
        : m_at(at)
    {}
    void unit(char16_t u) { *m_at++ = QChar(u); }
    void number(quint32 n)
    {
        unit(char16_t(n & 0xffff));
        unit(char16_t(n >> 16));
    }
    void text(const QString &text)
    {
        if (text.isNull()) {
            number(nullText);
            return;
        }
        number(quint32(text.size()));
        std::copy_n(text.constData(), text.size(), m_at);
        m_at += text.size();
    }
    void text(const std::optional<QString> &text)
    {
        if (text)
            this->text(*text);
        else
            number(absentText);
    }

private:
    QChar *m_at;
};

class Reader
{
public:
    explicit Reader(const QChar *at)
        : m_at(at)
    {}
    char16_t unit() { return (m_at++)->unicode(); }
    quint32 number()
    {
        const quint32 low = unit();
        return low | (quint32(unit()) << 16);
    }
    // A copy of its own, allocated here.
    QString text() { return textOfSize(number()); }
    std::optional<QString> optionalText()
    {
        const quint32 size = number();
        if (size == absentText)
            return std::nullopt;
        return textOfSize(size);
    }

private:
    QString textOfSize(quint32 size)
    {
        if (size == nullText)
            return QString();
        QString copy(m_at, qsizetype(size));
        m_at += size;
        return copy;
    }

    const QChar *m_at;
};

} // namespace

PackedNotification::PackedNotification(const PhoneNotification &n)
    : m_timestamp(n.timestamp)
{
    qsizetype size = slotSize(n.id) + slotSize(n.appName) + slotSize(n.appPackage)
                     + slotSize(n.title) + slotSize(n.text) + slotSize(n.url) + 2;
    for (const NotificationAction &a : n.actions)
        size += slotSize(a.id) + slotSize(a.label) + 1 + slotSize(a.remoteInputKey);
    m_data = QString(size, Qt::Uninitialized);
    Writer out(m_data.data());
    out.text(n.id);
    out.text(n.appName);
    out.text(n.appPackage);
    out.text(n.title);
    out.text(n.text);
    out.text(n.url);
    out.number(quint32(n.actions.size()));
    for (const NotificationAction &a : n.actions) {
        out.text(a.id);
        out.text(a.label);
        out.unit(a.hasRemoteInput ? 1 : 0);
        out.text(a.remoteInputKey);
    }
}

PhoneNotification PackedNotification::unpack() const
{
    PhoneNotification n;
    if (m_data.isNull())
        return n;
    Reader in(m_data.constData());
    n.id = in.text();
    n.appName = in.text();
    n.appPackage = in.text();
    n.title = in.text();
    n.text = in.text();
    n.url = in.optionalText();
    n.timestamp = m_timestamp;
    const quint32 actions = in.number();
    n.actions.reserve(qsizetype(actions));
    for (quint32 i = 0; i < actions; ++i) {
        NotificationAction a;
        a.id = in.text();
        a.label = in.text();
        a.hasRemoteInput = in.unit() != 0;
        a.remoteInputKey = in.optionalText();
        n.actions.append(std::move(a));
    }
    return n;
}

bool operator==(const PhoneNotification &a, const PhoneNotification &b)
{
    return sameText(a.id, b.id) && sameText(a.appName, b.appName)
           && sameText(a.appPackage, b.appPackage) && sameText(a.title, b.title)
           && sameText(a.text, b.text) && a.timestamp == b.timestamp && a.actions == b.actions
           && sameText(a.url, b.url);
}
