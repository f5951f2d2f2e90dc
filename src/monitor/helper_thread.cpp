#include "monitor/helper_thread.h"

#include <utility>

namespace kestrion {

HelperThread::HelperThread() : thread_([this] { loop(); }) {}

HelperThread::~HelperThread() {
    if (busy_) done_.acquire();
    work_ = nullptr;
    given_.release();
    thread_.join();
}

void HelperThread::start(std::function<void()> work) {
    work_ = std::move(work);
    failure_ = nullptr;
    busy_ = true;
    given_.release();
}

void HelperThread::wait() {
    done_.acquire();
    busy_ = false;
    if (failure_) std::rethrow_exception(failure_);
}

void HelperThread::loop() {
    for (;;) {
        given_.acquire();
        if (!work_) return;
        try {
            work_();
        } catch (...) {
            failure_ = std::current_exception();
        }
        done_.release();
    }
}

}  // namespace kestrion
