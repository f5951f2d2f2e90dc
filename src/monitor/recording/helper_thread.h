#pragma once
// A second thread kept for work handed to it one piece at a time, so that a long loop shares
// each step with another core without starting a thread per step. Where the process may run
// on more than one core, the helper keeps off the one it was made on.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace kestrion {

class HelperThread {
public:
    HelperThread();
    ~HelperThread();  // waits for work still running
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // How many cores beside the caller's this process may run on at once. A helper looks for
    // work for a moment before it sleeps, so one sharing the caller's core would take its time.
    static std::size_t sparedCores();

    // Runs `work` on the helper; the work before must have been finished.
    void start(std::function<void()> work);
    // Work the helper has not begun is taken back, so that a helper that got no core never
    // holds up the caller (whose own loop did that work meanwhile); work begun is waited for,
    // and what it threw rethrown. Whether the work ran.
    bool finish();

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> work_;  // given, not yet taken
    // Changed under the mutex, and also looked at without it before sleeping.
    std::atomic<bool> given_ = false;  // whether there is work_
    std::atomic<bool> busy_ = false;   // from its start until it is done or taken back
    std::atomic<bool> leaving_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace kestrion
