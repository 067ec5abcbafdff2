#include "Log.h"

#include <cstdio>
#include <mutex>

namespace Log {

namespace {
std::mutex &mutex()
{
    static std::mutex m;
    return m;
}

Sink &sink()
{
    static Sink s;
    return s;
}
} // namespace

namespace {
void put(QByteArrayView bytes)
{
    std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace

void write(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::lock_guard lock(mutex());
    put(bytes);
    if (sink())
        sink()(line);
}

void writeUtf8(QByteArrayView line)
{
    std::lock_guard lock(mutex());
    put(line);
    if (sink())
        sink()(QString::fromUtf8(line));
}

void setSink(Sink s)
{
    std::lock_guard lock(mutex());
    sink() = std::move(s);
}

} // namespace Log
