#include "BLEPeripheralServer.h"

BLEPeripheralServer::BLEPeripheralServer(Preferences &, QObject *parent)
    : QObject(parent)
{}

BLEPeripheralServer::~BLEPeripheralServer() = default;

void BLEPeripheralServer::startPeripheral(WebSocketServer *) {}

void BLEPeripheralServer::stopPeripheral() {}

void BLEPeripheralServer::send(const OutgoingMessage &) {}
