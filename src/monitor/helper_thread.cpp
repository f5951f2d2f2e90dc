#include "monitor/helper_thread.h"

#include <chrono>
#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

namespace kestrion {
namespace {

// Waking from a sleep on the condition costs tens of microseconds, and the other side mostly
// answers within fewer: so each side first looks for a while before it sleeps, long enough
// to span a step of the caller. It looks without yielding: a helper that yields or sleeps is
// woken on the caller's core by some schedulers (seen on a virtual machine), and then only
// runs when the caller waits, so it did no part of the work.
template <typename Ready>
void lookBriefly(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    while (!ready() && std::chrono::steady_clock::now() < until) {
    }
}

}  // namespace

std::size_t HelperThread::sparedCores() {
    std::size_t cores = std::thread::hardware_concurrency();
#ifdef __linux__
    cpu_set_t allowed;  // those it may run on (taskset, a container's cpuset), not those there are
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = static_cast<std::size_t>(CPU_COUNT(&allowed));
#endif
    return cores > 1 ? cores - 1 : 0;
}

HelperThread::HelperThread() : thread_([this] { loop(); }) {}

HelperThread::~HelperThread() {
    {
        std::unique_lock lock(mutex_);
        // Work in progress finishes first; a failure that no wait collected is dropped.
        changed_.wait(lock, [this] { return !busy_; });
        leaving_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void HelperThread::start(std::function<void()> work) {
    {
        const std::lock_guard lock(mutex_);
        work_ = std::move(work);
        given_ = true;
        failure_ = nullptr;
        busy_ = true;
    }
    changed_.notify_all();
}

void HelperThread::wait() {
    lookBriefly([this] { return !busy_; });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    // Emptied as it is thrown, so a second wait does not throw it again.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void HelperThread::loop() {
    for (;;) {
        std::function<void()> work;
        lookBriefly([this] { return given_ || leaving_; });
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return work_ || leaving_; });
            if (!work_) return;
            work = std::exchange(work_, nullptr);
            given_ = false;
        }
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex_);
            failure_ = failure;
            busy_ = false;
        }
        changed_.notify_all();
    }
}

}  // namespace kestrion
