// The Bluetooth link from the phone's side: write requests carrying pieces of length-prefixed
// frames, from three phones at once, mixed with writes the link must refuse and with phones
// that unsubscribe and come back. A small model of the framing says which frames each write
// completes; every one of them that is a ping must be answered at once with one framed pong,
// and every write request answered exactly once, with the right result.
//
// Input: a sequence of operations. Byte 1: bits 0-2 the kind (0-4 write to TX, 5 write to
// another characteristic, 6 write without a value, 7 unsubscribe or subscribe again), bits
// 3-4 the phone, bit 7 "in the same batch as the one before". Writes: one length byte, then
// that many bytes.
#include "FuzzSupport.h"

#include "fakes/FakePeripheralManager.h"
#include "fakes/MemoryPreferences.h"
#include "link/BLEPeripheralServer.h"
#include "link/BLEPeripheralWorker.h"
#include "link/IncomingMessage.h"
#include "link/MessageDispatcher.h"
#include "store/NotificationStore.h"

#include <QStringDecoder>
#include <QtEndian>

#include <array>
#include <atomic>

namespace {

constexpr int phones = 3;

QUuid phoneId(int index)
{
    return QUuid(0x10000000u + uint(index), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}
const QUuid listener(0x20000000u, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
const QUuid otherCharacteristic(0x30000000u, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

// The framing as the phone sees it: a 4-byte big-endian length, then the payload.
struct FrameModel
{
    QByteArray buffer;

    // The frames `bytes` completes, in order.
    QList<QByteArray> feed(const QByteArray &bytes)
    {
        buffer.append(bytes);
        QList<QByteArray> frames;
        while (buffer.size() >= 4) {
            const quint32 length = qFromBigEndian<quint32>(buffer.constData());
            if (length > BLEPeripheralServer::maxFrameLength) {
                buffer.clear(); // over the limit: whatever this phone had buffered is gone
                break;
            }
            if (buffer.size() - 4 < qsizetype(length))
                break;
            frames.append(buffer.mid(4, qsizetype(length)));
            buffer.remove(0, 4 + qsizetype(length));
        }
        return frames;
    }
};

// Whether the link answers this payload with a pong: UTF-8 text that is a ping message.
bool isPing(const QByteArray &payload)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless
                                                       | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(payload);
    if (decoder.hasError())
        return false;
    const std::optional<IncomingMessage> message = IncomingMessage::decode(text.toUtf8());
    return message && message->type == QLatin1String("ping");
}

QByteArray pongFrame()
{
    const QByteArray payload = R"({"type":"pong"})";
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    return frame + payload;
}

qsizetype pongsSent(const FakePeripheralManager &fake)
{
    static const QByteArray pong = pongFrame();
    qsizetype count = 0;
    for (const FakePeripheralManager::Update &update : fake.updates()) {
        FUZZ_CHECK(update.characteristic == BLEPeripheralServer::rxCharacteristicUUID);
        FUZZ_CHECK(update.value == pong); // nothing else is sent here, and a pong fits a chunk
        ++count;
    }
    return count;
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
    auto dispatcher = std::make_shared<MessageDispatcher>();
    dispatcher->setStore(&store);

    FakePeripheralManager *fake = nullptr;
    std::atomic<bool> subscribedAtAll{false};
    BLEPeripheralWorker worker(subscribedAtAll);
    worker.start(dispatcher, {}, QStringLiteral("FUZZ-DEVICE"),
                 [&fake](PeripheralManagerDelegate &delegate) {
                     auto manager = std::make_unique<FakePeripheralManager>(delegate);
                     fake = manager.get();
                     return manager;
                 });
    FUZZ_CHECK(fake);
    fake->simulateState(PeripheralManagerState::poweredOn);
    fake->simulateServiceAdded();
    fake->simulateSubscribe(listener, BLEPeripheralServer::rxCharacteristicUUID);

    std::array<FrameModel, phones> models;
    std::array<bool, phones> subscribed{};
    qsizetype expectedPongs = 0;
    QList<AttWriteRequest> batch;
    QList<int> expectedAnswers;

    const auto flush = [&] {
        if (batch.isEmpty())
            return;
        const QList<int> answers = fake->simulateWrites(batch);
        FUZZ_CHECK(answers == expectedAnswers);
        batch.clear();
        expectedAnswers.clear();
        fuzzDrainEvents();
        FUZZ_CHECK(pongsSent(*fake) == expectedPongs);
    };

    size_t at = 0;
    while (at < size) {
        const uint8_t op = data[at++];
        const int kind = op & 0x7;
        const int phone = ((op >> 3) & 0x3) % phones;
        if (!(op & 0x80))
            flush();
        if (kind == 7) {
            flush();
            const QUuid central = phoneId(phone);
            if (subscribed[size_t(phone)]) {
                fake->simulateUnsubscribe(central, BLEPeripheralServer::rxCharacteristicUUID);
                models[size_t(phone)].buffer.clear(); // a phone that leaves starts afresh
            } else {
                fake->simulateSubscribe(central, BLEPeripheralServer::rxCharacteristicUUID);
            }
            subscribed[size_t(phone)] = !subscribed[size_t(phone)];
            fuzzDrainEvents();
            continue;
        }
        QByteArray value;
        if (kind != 6 && at < size) {
            const size_t announced = data[at++];
            const size_t length = std::min(announced, size - at);
            value = QByteArray(reinterpret_cast<const char *>(data + at), qsizetype(length));
            at += length;
        }
        AttWriteRequest request{0, phoneId(phone), BLEPeripheralServer::txCharacteristicUUID,
                                value};
        if (kind == 5) {
            request.characteristic = otherCharacteristic;
            expectedAnswers.append(int(AttResult::requestNotSupported));
        } else if (kind == 6) {
            request.value.reset();
            expectedAnswers.append(int(AttResult::requestNotSupported));
        } else {
            expectedAnswers.append(int(AttResult::success));
            for (const QByteArray &frame : models[size_t(phone)].feed(value))
                expectedPongs += isPing(frame) ? 1 : 0;
        }
        batch.append(request);
    }
    flush();
    worker.stop();
    worker.shutDown();
    fuzzDrainEvents();
    return 0;
}
