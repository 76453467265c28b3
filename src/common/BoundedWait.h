#pragma once
// Waiting a bounded time for what another process holds (a lock on a file or
// folder) by trying again, the pauses growing from 1 to 10 ms: a blocking
// wait could hang the window for as long as another workstation keeps it.

#include <algorithm>
#include <chrono>
#include <thread>

namespace BoundedWait {

using Clock = std::chrono::steady_clock;

// Tries `attempt` (true: done) until it is done, or `deadline` has passed:
// false then.
template <typename Attempt>
bool until(Clock::time_point deadline, Attempt attempt)
{
    auto pause = std::chrono::milliseconds(1);
    while (!attempt()) {
        const auto now = Clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace BoundedWait
