#pragma once

#include <functional>

// Runs `block` later on the main thread, in the order of posting; never waits for it.
// Blocks posted in a burst are run together, after a single wake-up of the main thread.
void onMainThread(std::function<void()> block);
