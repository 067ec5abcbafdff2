#pragma once

#include <QByteArray>
#include <QString>

struct PhoneNotification;

// What the link tells the application shell. Called on the main thread.
class WebSocketServerDelegate
{
public:
    virtual ~WebSocketServerDelegate() = default;

    virtual void didReceiveNotification(const PhoneNotification &notification) = 0;
    virtual void didRemoveNotification(const QString &id) = 0;
    virtual void didReceiveScreenshot(const QByteArray &imageData, const QString &fileName) = 0;
};
