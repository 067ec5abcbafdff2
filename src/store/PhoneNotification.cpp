#include "PhoneNotification.h"

#include "RelativeAge.h"

#include <QDateTime>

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

static QString ownText(const QString &text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

PhoneNotification PhoneNotification::ownCopy() const
{
    PhoneNotification copy;
    copy.id = ownText(id);
    copy.appName = ownText(appName);
    copy.appPackage = ownText(appPackage);
    copy.title = ownText(title);
    copy.text = ownText(text);
    copy.timestamp = timestamp;
    copy.actions.reserve(actions.size());
    for (const NotificationAction &a : actions) {
        NotificationAction own;
        own.id = ownText(a.id);
        own.label = ownText(a.label);
        own.hasRemoteInput = a.hasRemoteInput;
        if (a.remoteInputKey)
            own.remoteInputKey = ownText(*a.remoteInputKey);
        copy.actions.append(std::move(own));
    }
    if (url)
        copy.url = ownText(*url);
    return copy;
}

bool operator==(const PhoneNotification &a, const PhoneNotification &b)
{
    return sameText(a.id, b.id) && sameText(a.appName, b.appName)
           && sameText(a.appPackage, b.appPackage) && sameText(a.title, b.title)
           && sameText(a.text, b.text) && a.timestamp == b.timestamp && a.actions == b.actions
           && sameText(a.url, b.url);
}
