#pragma once
// A second thread kept for work handed to it one piece at a time, so that a long loop shares
// each step with another core without starting a thread per step.
#include <exception>
#include <functional>
#include <semaphore>
#include <thread>

namespace kestrion {

class HelperThread {
public:
    HelperThread();
    ~HelperThread();  // waits for work still running
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Runs `work` on the helper; the work before must have been waited for.
    void start(std::function<void()> work);
    // Until the work is done; rethrows what it threw.
    void wait();

private:
    void loop();

    std::function<void()> work_;  // empty: leave
    std::exception_ptr failure_;
    bool busy_ = false;
    std::binary_semaphore given_{0}, done_{0};
    std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace kestrion
