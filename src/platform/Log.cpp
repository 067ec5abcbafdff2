#include "Log.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <cerrno>
#include <pthread.h>
#include <unistd.h>

namespace Log {

namespace {

constexpr qsizetype defaultCapacity = 4096;
// The bytes that may wait, whatever the number of lines.
constexpr qsizetype maxQueuedBytes = 4 * 1024 * 1024;
// How long the lines of a burst gather before they are written.
constexpr std::chrono::milliseconds burstGathering{2};

// Lives until the process ends: the logging thread may still be writing during exit.
struct Writer
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    // The queued lines, one after the other, each with its line break: queuing a line is a
    // copy into memory already there, not an allocation of its own that the logging thread
    // then frees (a free of another thread's memory waits for that thread's allocator).
    std::string lines;
    qsizetype lineCount = 0;
    qsizetype capacity = defaultCapacity;
    quint64 dropped = 0;
    bool writing = false;
    int fd = STDOUT_FILENO;

    std::mutex sinkMutex;
    Sink sink;
    // Whether a sink is set: a line then needs no lock for it.
    std::atomic<bool> hasSink{false};

    Writer()
    {
        std::thread([this] { run(); }).detach();
        std::atexit([] { flush(); });
    }

    void run()
    {
        // Named for whoever reads the process's threads (top -H, perf): otherwise it carries the
        // name of the thread that wrote the first line.
        pthread_setname_np(pthread_self(), "pelorn-log");
        // The lines being written. During a burst its memory and that of the queue take
        // turns; once the writer is idle both are released before it says so: whoever waits
        // in flush() finds the memory of its lines released too (a fuzz target tells a leak
        // from a line still queued that way), and nothing of a burst stays resident.
        std::string batch;
        std::chrono::steady_clock::time_point previousWake;
        for (;;) {
            quint64 lost = 0;
            int out = STDOUT_FILENO;
            qsizetype gathered = 0;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return !lines.empty() || dropped > 0; });
                batch.swap(lines);
                gathered = std::exchange(lineCount, 0);
                lost = std::exchange(dropped, 0);
                writing = true;
                out = fd;
            }
            const auto woke = std::chrono::steady_clock::now();
            // Every line that was dropped came after the lines queued before it.
            if (lost > 0) {
                batch.append(std::to_string(lost))
                    .append(" log lines dropped: the output was not keeping up\n");
            }
            writeAll(out, batch);
            batch.clear();
            bool more = false;
            {
                std::lock_guard lock(mutex);
                writing = false;
                more = !lines.empty() || dropped > 0;
                if (!more) {
                    std::string().swap(lines);
                    std::string().swap(batch);
                }
            }
            idle.notify_all();
            // Lines came in while these were written, several had gathered, or this thread
            // was woken twice within a moment: a burst is on. Its lines gather for a moment
            // and go out together, instead of each waking this thread (and costing whoever
            // logs it a wake-up call, which on a busy link is dearer than the line). A line at
            // rest is written at once.
            const bool burst = more || gathered > 1 || woke - previousWake < burstGathering;
            previousWake = woke;
            if (burst)
                std::this_thread::sleep_for(burstGathering);
        }
    }

    static void writeAll(int out, const std::string &bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(out, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return; // A closed output loses the lines; there is nobody to tell.
            done += size_t(n);
        }
    }

    void enqueue(QByteArrayView line)
    {
        bool first = false;
        {
            std::lock_guard lock(mutex);
            if (lineCount >= capacity
                || qsizetype(lines.size()) + line.size() > maxQueuedBytes) {
                ++dropped;
                return;
            }
            first = lines.empty();
            lines.append(line.data(), size_t(line.size())).push_back('\n');
            ++lineCount;
        }
        // Only the first line of a batch wakes the writer: the others find it woken.
        if (first)
            wake.notify_one();
    }
};

Writer &writer()
{
    static Writer *w = new Writer;
    return *w;
}

void toSink(Writer &w, const QString &line)
{
    if (!w.hasSink.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(w.sinkMutex);
    if (w.sink)
        w.sink(line);
}

} // namespace

void write(const QString &line)
{
    Writer &w = writer();
    w.enqueue(line.toUtf8());
    toSink(w, line);
}

void writeUtf8(QByteArrayView line)
{
    Writer &w = writer();
    w.enqueue(line);
    if (!w.hasSink.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(w.sinkMutex);
    if (w.sink)
        w.sink(QString::fromUtf8(line));
}

namespace {

// Characters that may not reach a log line as they are: C0 and C1 controls, DEL, the Unicode
// line and paragraph separators, format characters (Cf: bidirectional embeddings, overrides
// and isolates, marks, zero-width joiners and spaces, the byte order mark, tags) and lone
// surrogates.
bool mustEscape(char32_t u)
{
    if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
        return true;
    if (u < 0xa0)
        return false;
    const QChar::Category category = QChar::category(u);
    return category == QChar::Other_Format || category == QChar::Other_Surrogate;
}

} // namespace

QString peerText(QStringView text, qsizetype utf8Size)
{
    const bool cut = text.size() > maxPeerTextLength;
    QStringView shown = cut ? text.first(maxPeerTextLength) : text;
    // Never half a surrogate pair.
    if (cut && shown.back().isHighSurrogate())
        shown.chop(1);

    // Most texts (a message type, a notification's id) are printable ASCII as they are.
    const bool plain = std::all_of(shown.begin(), shown.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7f;
    });
    if (plain && !cut)
        return shown.toString();

    QString result;
    result.reserve(shown.size() + 24);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown[i];
        char32_t u = c.unicode();
        qsizetype units = 1;
        if (c.isHighSurrogate() && i + 1 < shown.size() && shown[i + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(c, shown[i + 1]);
            units = 2;
        }
        if (!mustEscape(u)) {
            result.append(shown.sliced(i, units));
            i += units - 1;
            continue;
        }
        i += units - 1;
        switch (u) {
        case u'\n':
            result.append(u"\\n");
            break;
        case u'\r':
            result.append(u"\\r");
            break;
        case u'\t':
            result.append(u"\\t");
            break;
        default:
            if (u > 0xffff)
                result.append(QStringLiteral("\\U%1").arg(uint(u), 8, 16, QLatin1Char('0')));
            else
                result.append(QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0')));
            break;
        }
    }
    if (cut) {
        const qsizetype bytes = utf8Size >= 0 ? utf8Size : text.toUtf8().size();
        result.append(QStringLiteral("… (%1 bytes)").arg(bytes));
    }
    return result;
}

QString peerText(const QString &text, qsizetype utf8Size)
{
    const bool plain = text.size() <= maxPeerTextLength
                       && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
                              return c.unicode() >= 0x20 && c.unicode() < 0x7f;
                          });
    return plain ? text : peerText(QStringView(text), utf8Size);
}

QString peerUtf8(QByteArrayView utf8)
{
    // A UTF-16 unit takes at most three bytes (four for a pair of two): this is more than
    // the characters shown, which keeps the cut where the whole text would put it.
    const qsizetype enough = (maxPeerTextLength + 1) * 3;
    return peerText(QString::fromUtf8(utf8.first(std::min(utf8.size(), enough))), utf8.size());
}

void appendPeerText(LineBuffer &line, QStringView text)
{
    // The usual text (a message type, a notification's id) is printable ASCII and short: its
    // bytes are its characters.
    const bool plain = text.size() <= maxPeerTextLength
                       && std::all_of(text.begin(), text.end(), [](QChar c) {
                              return c.unicode() >= 0x20 && c.unicode() < 0x7f;
                          });
    if (plain) {
        const qsizetype at = line.size();
        line.resize(at + text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            line[at + i] = char(text[i].unicode());
        return;
    }
    const QByteArray shown = peerText(text).toUtf8();
    line.append(shown.constData(), shown.size());
}

Throttle::Throttle(int burst, std::chrono::milliseconds window, Clock clock)
    : m_burst(burst)
    , m_window(window)
    , m_clock(std::move(clock))
{}

std::chrono::steady_clock::time_point Throttle::now() const
{
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

void Throttle::forgetOld(std::chrono::steady_clock::time_point now)
{
    quint64 held = 0;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (now - it->windowStart >= m_window) {
            held += it->held;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    // Whatever was held back under a key now forgotten is still told, once.
    if (held > 0)
        Log::write(QStringLiteral("%1 repeated log lines were not written").arg(held));
}

bool Throttle::write(const QString &key, const QString &line)
{
    const auto at = now();
    QString slot = key;
    if (!m_entries.contains(slot) && m_entries.size() >= maxKeys) {
        forgetOld(at);
        if (m_entries.size() >= maxKeys)
            slot = QString(); // the one key that all others share
    }
    Entry &entry = m_entries[slot];
    if (entry.written == 0 && entry.held == 0)
        entry.windowStart = at;
    if (at - entry.windowStart >= m_window) {
        entry.windowStart = at;
        entry.written = 0;
    }
    if (entry.written >= m_burst) {
        ++entry.held;
        return false;
    }
    ++entry.written;
    if (entry.held > 0) {
        Log::write(line
                   + QStringLiteral(" (%1 more like it were not written)")
                         .arg(std::exchange(entry.held, 0)));
    } else {
        Log::write(line);
    }
    return true;
}

bool flush(std::chrono::milliseconds timeout)
{
    Writer &w = writer();
    std::unique_lock lock(w.mutex);
    return w.idle.wait_for(lock, timeout, [&w] {
        return w.lines.empty() && w.dropped == 0 && !w.writing;
    });
}

void setSink(Sink s)
{
    Writer &w = writer();
    std::lock_guard lock(w.sinkMutex);
    w.sink = std::move(s);
    w.hasSink.store(bool(w.sink), std::memory_order_release);
}

void setOutput(int fileDescriptor)
{
    Writer &w = writer();
    std::lock_guard lock(w.mutex);
    w.fd = fileDescriptor;
}

void setQueueCapacity(qsizetype lines)
{
    Writer &w = writer();
    std::lock_guard lock(w.mutex);
    w.capacity = lines;
}

} // namespace Log
