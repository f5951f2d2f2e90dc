#pragma once
// An output of the catalogue opened as the station opens it, with what it tells kept.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "exporters/output_catalogue.h"

namespace kestrion::test {

class OutputUnderTest {
    std::mutex mutex_;
    std::vector<OutputNews> news_;  // before the output, whose thread may tell as it ends

public:
    // The output chosen by `id`, with `values` over the catalogue's fallbacks.
    OutputUnderTest(const std::string& id, const OptionValues& values) {
        OptionValues all = fallbackValues();
        for (const auto& [key, value] : values) all[key] = value;
        problem = firstProblem(all, run).problem;
        for (const auto& output : outputCatalogue()) {
            if (output.id() != id || problem) continue;
            opened = output.open(all, run, [this](const OutputNews& news) {
                std::lock_guard lock(mutex_);
                news_.push_back(news);
            });
        }
    }

    // What it told, after waiting up to 5 s for at least `count` news.
    std::vector<OutputNews> news(std::size_t count = 1) {
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard lock(mutex_);
                if (news_.size() >= count) return news_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard lock(mutex_);
        return news_;
    }

    MonitorOutput& output() { return *opened.output; }

    StationRun run{.device = "/dev/ttyUSB0"};
    OptionProblem problem;  // why the values did not open it
    OpenedOutput opened;
};

// A reading of the dose rate alone.
inline Reading doseReading(double microRoentgenPerHour) {
    Reading reading;
    reading.time = std::chrono::system_clock::now();
    reading.values[static_cast<std::size_t>(Quantity::DoseRate)] = microRoentgenPerHour;
    return reading;
}

}  // namespace kestrion::test
