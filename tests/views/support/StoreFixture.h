#pragma once

#include "fakes/MemoryPreferences.h"

#include "store/NotificationStore.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

// A store of its own, with the calls tests and the gallery need to fill it from QML or C++.
class StoreFixture : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *store READ store CONSTANT)

public:
    explicit StoreFixture(QObject *parent = nullptr);
    ~StoreFixture() override;

    NotificationStore *typedStore() const { return m_store.get(); }
    QObject *store() const { return m_store.get(); }

    // Keys: "id", "appName", "appPackage", "title", "text", "age" (seconds before now),
    // "actions" (list of {id, label, reply}), "url" (left out: none).
    Q_INVOKABLE void post(const QVariantMap &fields);
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void setConnected(bool connected, bool bluetooth = false);
    Q_INVOKABLE void setListening(bool listening);
    Q_INVOKABLE void setBattery(int level, bool charging);
    // Null (undefined) number or contact means absent.
    Q_INVOKABLE void setCall(const QString &state, const QVariant &number = {},
                             const QVariant &contact = {});
    Q_INVOKABLE void addScreenshot(const QString &fileName, double age = 0);
    Q_INVOKABLE void togglePin(const QString &id);
    Q_INVOKABLE void toggleBlocked(const QString &package);

private:
    MemoryPreferences m_preferences;
    std::unique_ptr<NotificationStore> m_store;
};
