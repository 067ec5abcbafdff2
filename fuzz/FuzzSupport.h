#pragma once

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

// A broken invariant is a crash to libFuzzer: it keeps the input that broke it.
#define FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::fuzzFailed(#condition, __FILE__, __LINE__))

[[noreturn]] void fuzzFailed(const char *condition, const char *file, int line);

// Once per process: a QCoreApplication (queued calls and timers need one) and, unless
// PELORN_FUZZ_LOG is set, the program's log lines on standard output go to /dev/null so that
// millions of inputs do not print millions of lines. libFuzzer reports on standard error.
void fuzzSetUp(int *argc, char ***argv);

// Runs what was posted to this thread's event queue, including deferred deletes, and waits
// until the log lines of the input are written.
void fuzzDrainEvents();

// The input as a byte array without copying; valid while libFuzzer's buffer is.
QByteArray fuzzBytes(const uint8_t *data, size_t size);

// The input cut at newlines: many libFuzzer inputs are several short texts at once.
QList<QByteArray> fuzzLines(const uint8_t *data, size_t size);
