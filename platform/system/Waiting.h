#pragma once
// Waits for other threads that keep the window alive meanwhile
// (platform/system/Busy.h): a wait ends when its answer is there, at its
// time limit, at a person's stop or when the program ends, and it never
// joins a thread that does not answer.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/system/Busy.h"

namespace dv {

// How a wait for another thread ended.
enum class WaitEnd { Ready, Stopped, TimedOut };

// Waits with lock held until ready() is true, the time limit has passed,
// (when stoppable) a stop was asked for or every wait was ended, keeping the
// window alive meanwhile.
// The lock is released while the front end has its turn.
WaitEnd WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                const std::function<bool()>& ready, std::chrono::milliseconds limit,
                bool stoppable = true);

// The error code of a query that gave up: ERROR_SEM_TIMEOUT or
// ERROR_OPERATION_ABORTED (0 when it answered).
std::uint32_t ErrorOf(WaitEnd end);

// The time limit a backend starts with.
inline constexpr std::chrono::milliseconds kDefaultTimeLimit{10'000};

}  // namespace dv
