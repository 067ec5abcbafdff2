// Everything the phone can send, through the one dispatch into a real store, mixed with what
// the user can do in the panel. Each input line is one message from the phone, or, when it
// starts with '!', one user action ("!pin ID", "!hide PACKAGE", "!search TEXT", "!clear",
// "!clearapp PACKAGE", "!read"). After every line the store must hold together: at most 200
// notifications, each id once, every text within its limit and all of them within the
// list's budget, a grouped list as long as the filtered one, the newest post first and a
// removed notification gone unless pinned.
#include "FuzzSupport.h"

#include "fakes/MemoryPreferences.h"
#include "link/IncomingMessage.h"
#include "link/MessageDispatcher.h"
#include "link/WebSocketServerDelegate.h"
#include "store/CanonicalText.h"
#include "store/NotificationStore.h"
#include "store/PhoneTextLimits.h"

#include <QSet>

namespace {

class CountingDelegate final : public WebSocketServerDelegate
{
public:
    void didReceiveNotification(const PhoneNotification &) override { ++posted; }
    void didRemoveNotification(const QString &) override { ++removed; }
    void didReceiveScreenshot(const QByteArray &data, const QString &) override
    {
        FUZZ_CHECK(!data.isEmpty());
        ++screenshots;
    }
    qint64 posted = 0;
    qint64 removed = 0;
    qint64 screenshots = 0;
};

void checkStore(const NotificationStore &store)
{
    const QList<PhoneNotification> &all = store.notifications();
    FUZZ_CHECK(all.size() <= NotificationStore::maxNotifications);
    QSet<QString> ids;
    for (const PhoneNotification &n : all)
        ids.insert(n.id);
    FUZZ_CHECK(ids.size() == all.size());

    // Every text within its limit, and the list within its budget.
    using namespace PhoneTextLimits;
    const auto within = [](const QString &text, qsizetype maxBytes) {
        return utf8Size(text) <= maxBytes;
    };
    qsizetype textBytes = 0;
    for (const PhoneNotification &n : all) {
        FUZZ_CHECK(within(n.id, identifier));
        FUZZ_CHECK(within(n.title, title) && within(n.text, body));
        FUZZ_CHECK(within(n.appName, appField) && within(n.appPackage, appField));
        FUZZ_CHECK(!n.url || within(*n.url, url));
        FUZZ_CHECK(n.actions.size() <= maxActions);
        for (const NotificationAction &a : n.actions)
            FUZZ_CHECK(within(a.label, actionLabel) && within(a.id, identifier));
        textBytes += memorySize(n);
    }
    FUZZ_CHECK(all.size() <= 1 || textBytes <= NotificationStore::maxTextBytes);
    FUZZ_CHECK(within(store.incomingCallState().value_or(QString()), callState));
    FUZZ_CHECK(within(store.incomingCallNumber().value_or(QString()), phoneNumber));
    FUZZ_CHECK(within(store.incomingCallContact().value_or(QString()), callerName));

    const qsizetype filtered = store.filteredNotifications().size();
    qsizetype grouped = 0;
    for (const NotificationGroup &group : store.groupedNotifications()) {
        FUZZ_CHECK(!group.notifications.isEmpty());
        grouped += group.notifications.size();
    }
    FUZZ_CHECK(grouped == filtered);
    FUZZ_CHECK(filtered <= all.size());
    FUZZ_CHECK(store.unreadCount() >= 0);
}

bool contains(const NotificationStore &store, const QString &id)
{
    for (const PhoneNotification &n : store.notifications()) {
        if (n.id == id)
            return true;
    }
    return false;
}

void userAction(NotificationStore &store, const QByteArray &line)
{
    const qsizetype space = line.indexOf(' ');
    const QByteArray verb = line.mid(1, space < 0 ? -1 : space - 1);
    const QString argument = space < 0 ? QString() : QString::fromUtf8(line.mid(space + 1));
    if (verb == "pin") {
        store.togglePinned(argument);
    } else if (verb == "hide") {
        store.toggleBlockedApp(argument);
    } else if (verb == "search") {
        store.setSearchText(argument);
    } else if (verb == "clear") {
        store.clearAll();
    } else if (verb == "clearapp") {
        const QStringList gone = store.removeNotifications(argument);
        for (const QString &id : gone)
            FUZZ_CHECK(!contains(store, id));
    } else if (verb == "read") {
        store.markAllRead();
        FUZZ_CHECK(store.unreadCount() == 0);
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
    MemoryPreferences preferences;
    NotificationStore store(preferences);
    CountingDelegate delegate;
    MessageDispatcher dispatcher;
    dispatcher.setStore(&store);
    dispatcher.setDelegate(&delegate);
    qint64 pongs = 0;
    const MessageDispatcher::Reply reply = [&pongs](const OutgoingMessage &message) {
        FUZZ_CHECK(message.type == QLatin1String("pong"));
        ++pongs;
    };

    for (const QByteArray &line : fuzzLines(data, size)) {
        if (line.startsWith('!')) {
            userAction(store, line);
            checkStore(store);
            continue;
        }
        const std::optional<IncomingMessage> message = IncomingMessage::decode(line);
        const qint64 postedBefore = delegate.posted;
        const qint64 pongsBefore = pongs;
        dispatcher.handleUtf8(line, reply);
        fuzzDrainEvents();
        checkStore(store);

        if (!message) {
            FUZZ_CHECK(delegate.posted == postedBefore && pongs == pongsBefore);
            continue;
        }
        if (message->type == QLatin1String("ping"))
            FUZZ_CHECK(pongs == pongsBefore + 1);
        if (message->type == QLatin1String("notification_posted")
            && delegate.posted > postedBefore) {
            // The newest arrival leads the list, under its canonical id.
            FUZZ_CHECK(!store.notifications().isEmpty());
            FUZZ_CHECK(store.notifications().first().id == canonicalText(*message->id));
        }
        if (message->type == QLatin1String("notification_removed") && message->id) {
            const QString id = canonicalText(*message->id);
            if (!store.pinnedIds().contains(id))
                FUZZ_CHECK(!contains(store, id));
        }
    }
    fuzzDrainEvents();
    return 0;
}
