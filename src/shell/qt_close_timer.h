#pragma once
#include <QTimer>
#include <functional>

#include "protocol/exchange.h"

namespace kestrion {

// The close timer on the event loop: one-shot, 1200 ms.
class QtCloseTimer final : public CloseTimer {
public:
    explicit QtCloseTimer(std::function<void()> expired) {
        timer_.setSingleShot(true);
        timer_.setInterval(kCloseDelay);
        QObject::connect(&timer_, &QTimer::timeout, std::move(expired));
    }
    bool isRunning() const override { return timer_.isActive(); }
    void start() override { timer_.start(); }

private:
    QTimer timer_;
};

}  // namespace kestrion
