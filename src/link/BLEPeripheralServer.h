#pragma once

#include "OutgoingMessage.h"

#include <QObject>

class Preferences;
class WebSocketServer;

// The phone's link over Bluetooth LE ("Travel Mode"). Placeholder until the transport lands.
class BLEPeripheralServer : public QObject
{
    Q_OBJECT

public:
    explicit BLEPeripheralServer(Preferences &preferences, QObject *parent = nullptr);
    ~BLEPeripheralServer() override;

    void startPeripheral(WebSocketServer *server);
    void stopPeripheral();
    void send(const OutgoingMessage &message);
};
