// What a device that is not approved can make the desktop keep, write to its log and send.
// Each input line is one message of a waiting connection, or, when it is "!", the user's
// approval (everything kept is taken, in order). After every line: no more than the limits
// are kept, the newest messages are the ones kept, in the order they came. Every line is also
// made a log line (no control or format character may survive, and the line stays bounded),
// and the input as a whole is an answer to a WebSocket upgrade from which the cross-origin
// headers are taken out (no such header survives, and nothing else changes).
#include "FuzzSupport.h"

#include "link/PausableSocket.h"
#include "link/WebSocketConnection.h"
#include "platform/Log.h"

#include <QWebSocket>

#include <deque>

namespace {

void checkLogLine(const QString &shown)
{
    FUZZ_CHECK(shown.size() <= Log::maxPeerTextLength * 10 + 32);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown[i];
        const char16_t u = c.unicode();
        FUZZ_CHECK(u >= 0x20 && u != 0x7f && !(u >= 0x80 && u < 0xa0));
        FUZZ_CHECK(u != 0x2028 && u != 0x2029);
        char32_t code = u;
        if (c.isHighSurrogate()) {
            FUZZ_CHECK(i + 1 < shown.size() && shown[i + 1].isLowSurrogate());
            code = QChar::surrogateToUcs4(c, shown[i + 1]);
            ++i;
        } else {
            FUZZ_CHECK(!c.isLowSurrogate());
        }
        FUZZ_CHECK(QChar::category(code) != QChar::Other_Format);
    }
}

void checkResponse(const QByteArray &input)
{
    const QByteArray out = withoutCorsHeaders(input);
    const qsizetype end = input.indexOf("\r\n\r\n");
    if (end < 0) {
        FUZZ_CHECK(out == input);
        return;
    }
    FUZZ_CHECK(out.size() <= input.size());
    // What follows the header block is untouched; of the block, no cross-origin line is left.
    const QByteArray rest = input.sliced(end + 2);
    FUZZ_CHECK(out.endsWith(rest));
    // Header lines end with CR LF (the answer is Qt's own, in HTTP's form).
    const QByteArray head = out.first(out.size() - rest.size());
    for (qsizetype at = 0; at < head.size();) {
        qsizetype next = head.indexOf("\r\n", at);
        next = next < 0 ? head.size() : next + 2;
        FUZZ_CHECK(!head.sliced(at, next - at).trimmed().toLower().startsWith("access-control-"));
        at = next;
    }
    // Taking out again changes nothing.
    FUZZ_CHECK(withoutCorsHeaders(out) == out);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzSetUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto *socket = new QWebSocket;
    WebSocketConnection connection(socket, std::chrono::steady_clock::now());
    // The model: what should be kept.
    std::deque<QByteArray> expected;
    qsizetype expectedBytes = 0;

    for (const QByteArray &line : fuzzLines(data, size)) {
        checkLogLine(Log::peerUtf8(line));
        checkLogLine(Log::peerText(QString::fromUtf8(line)));
        if (line == "!") {
            const std::deque<QByteArray> taken = connection.takeHeld();
            FUZZ_CHECK(taken == expected);
            FUZZ_CHECK(connection.takeHeld().empty());
            expected.clear();
            expectedBytes = 0;
            continue;
        }
        const bool dropped = connection.hold(line);
        bool modelDropped = false;
        if (line.size() > WebSocketConnection::maxHeldBytes) {
            modelDropped = true;
        } else {
            expected.push_back(line);
            expectedBytes += line.size();
            while (qsizetype(expected.size()) > WebSocketConnection::maxHeldMessages
                   || expectedBytes > WebSocketConnection::maxHeldBytes) {
                expectedBytes -= expected.front().size();
                expected.pop_front();
                modelDropped = true;
            }
        }
        FUZZ_CHECK(dropped == modelDropped);
    }
    FUZZ_CHECK(connection.takeHeld() == expected);
    checkResponse(fuzzBytes(data, size));
    fuzzDrainEvents();
    return 0;
}
