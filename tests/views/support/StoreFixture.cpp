/*
 * Fills a NotificationStore that the fixture owns, using plain maps and values, so QML tests and
 * C++ tests can put it into a given state without a phone. The store is built over the fixture's
 * in-memory preferences. Each call turns its arguments into the store's own types and passes them
 * on to a single store method. The exceptions are addScreenshot, which can also read, change and
 * write back the store's screenshot list, and setConnected, which sets two link flags.
 */
#include "StoreFixture.h"

#include <QUuid>

namespace {

// An invalid or null QVariant (QML undefined or null) becomes nullopt. Anything else becomes its
// string form, so an empty string stays present but empty.
std::optional<QString> optionalText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

StoreFixture::StoreFixture(QObject *parent)
    : QObject(parent)
    , m_store(std::make_unique<NotificationStore>(m_preferences))
{}

StoreFixture::~StoreFixture() = default;

void StoreFixture::post(const QVariantMap &fields)
{
    PhoneNotification n;
    n.id = fields.value("id").toString();
    // Each default depends on the line before it. For example, id "m1" with no other keys gives
    // the package "com.example.m1", and appName then takes its last dot section, "m1".
    n.appPackage = fields.value("appPackage", "com.example." + n.id).toString();
    n.appName = fields.value("appName", n.appPackage.section('.', -1)).toString();
    n.title = fields.value("title").toString();
    n.text = fields.value("text").toString();
    // "age" is a number of seconds before now, and it defaults to 0. For example, age 300 puts the
    // timestamp five minutes before currentUnixTime().
    n.timestamp = currentUnixTime() - fields.value("age", 0).toDouble();
    for (const QVariant &entry : fields.value("actions").toList()) {
        const QVariantMap action = entry.toMap();
        n.actions.append({action.value("id").toString(), action.value("label").toString(),
                          action.value("reply").toBool(), std::nullopt});
    }
    // Only a present key sets url. Leaving the key out keeps the default, while an empty string
    // sets it to empty.
    if (fields.contains("url"))
        n.url = fields.value("url").toString();
    m_store->addNotification(n);
}

void StoreFixture::remove(const QString &id)
{
    m_store->removeNotification(id);
}

void StoreFixture::setConnected(bool connected, bool bluetooth)
{
    // A single flag picks the link. connected with bluetooth false sets only the WebSocket flag,
    // bluetooth true sets only the Bluetooth flag, and connected false clears both.
    m_store->setWebSocketConnected(connected && !bluetooth);
    m_store->setBluetoothConnected(connected && bluetooth);
}

void StoreFixture::setListening(bool listening)
{
    m_store->setServerListening(listening);
}

void StoreFixture::setBattery(int level, bool charging)
{
    m_store->updateBattery(level, charging);
}

void StoreFixture::setCall(const QString &state, const QVariant &number, const QVariant &contact)
{
    m_store->updateCallState(state, optionalText(number), optionalText(contact));
}

void StoreFixture::addScreenshot(const QString &fileName, double age)
{
    m_store->addScreenshot(fileName, "/home/user/Pictures/Pelorn/" + fileName);
    // For an age above zero, this moves the timestamp of the list's first entry back by age
    // seconds and writes the whole list back.
    if (age > 0) {
        QList<ReceivedScreenshot> list = m_store->recentScreenshots();
        list.first().timestamp -= age;
        m_store->setRecentScreenshots(list);
    }
}

void StoreFixture::togglePin(const QString &id)
{
    m_store->togglePinned(id);
}

void StoreFixture::toggleBlocked(const QString &package)
{
    m_store->toggleBlockedApp(package);
}
