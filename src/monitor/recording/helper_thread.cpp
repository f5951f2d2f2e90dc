#include "monitor/recording/helper_thread.h"

#include <utility>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace kestrion {
namespace {

// Waking from a sleep on the condition costs tens of microseconds, and the other side mostly
// answers within fewer: so each side first looks a bounded number of times before it sleeps.
// Counted in turns, not by the clock: reading the clock in the loop took most of the time
// spent waiting, and a spin timed by it went on for as long on a busy core.
constexpr int kLooks = 500;

inline void pauseBriefly() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

template <typename Ready>
void lookBriefly(Ready ready) {
    for (int i = 0; i < kLooks && !ready(); ++i) pauseBriefly();
}

int currentCore() {
#ifdef __linux__
    return ::sched_getcpu();
#else
    return -1;
#endif
}

// Keeps the calling thread off the core `maker` ran on. With no core idle, the kernel wakes a
// helper on the core of the thread that woke it, where the two only take turns: on two cores
// with one busy, the helper never got the half of the other core that was there for it.
void stayOffTheCoreOf([[maybe_unused]] int maker) {
#ifdef __linux__
    cpu_set_t allowed;
    if (maker < 0 || ::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(maker, &allowed)) return;
    CPU_CLR(maker, &allowed);
    if (CPU_COUNT(&allowed) > 0) ::sched_setaffinity(0, sizeof allowed, &allowed);
#endif
}

// Lets a helper kept off its maker's core onto every core the caller may use again, so that
// told to leave it runs at once on the core its caller gives up to wait for it: kept on a busy
// core, it first waited out another program's time slice, and the reading with it.
void letOntoTheCoresOfTheCaller([[maybe_unused]] std::thread& helper) {
#ifdef __linux__
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        ::pthread_setaffinity_np(helper.native_handle(), sizeof allowed, &allowed);
    }
#endif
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

HelperThread::HelperThread()
    : thread_([this, maker = currentCore()] {
          stayOffTheCoreOf(maker);
          loop();
      }) {}

HelperThread::~HelperThread() {
    letOntoTheCoresOfTheCaller(thread_);  // while it is sure to be there: it leaves only when told
    {
        std::unique_lock lock(mutex_);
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

bool HelperThread::finish() {
    lookBriefly([this] { return !busy_ || given_; });
    std::unique_lock lock(mutex_);
    if (work_) {
        work_ = nullptr;
        given_ = false;
        busy_ = false;
        return false;
    }
    changed_.wait(lock, [this] { return !busy_; });
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return true;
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
