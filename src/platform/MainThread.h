#pragma once

#include <functional>

class QObject;

// The one way to the main thread: every thread posts its main-thread work here, so queued
// work runs in the order the code posts it, whoever posts it.
//
// Runs `block` later on the main thread, after everything posted before it; never waits for
// it. Blocks posted in a burst are run together, after a single wake-up of the main thread.
void onMainThread(std::function<void()> block);

// The same, but the block is skipped when `context` (a main-thread object) is destroyed
// before it runs.
void onMainThread(const QObject *context, std::function<void()> block);
