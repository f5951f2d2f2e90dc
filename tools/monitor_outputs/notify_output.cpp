#include "monitor_outputs/notify_output.h"

#include <iostream>

#include "exporters/http_courier.h"
#include "monitor/alerts.h"
#include "monitor_outputs/secrets.h"

namespace kestrion::cli {
namespace {

class NotifyOutput final : public MonitorOutput {
public:
    NotifyOutput(const MonitorOptions& o, const std::string& url)
        : alerts_(o.target.deviceName(), o.notifyAbove,
                  std::chrono::duration_cast<Alerts::Clock::duration>(std::chrono::duration<double, std::ratio<60>>(o.notifyAway)),
                  Alerts::Clock::now()),
          base_(splitBase(url)) {}

    void taken(const Reading& reading) override { post(alerts_.taken(reading, Alerts::Clock::now())); }
    void missed(const std::string& cause) override { post(alerts_.missed(cause, Alerts::Clock::now())); }
    void finish(bool interrupted) override {
        if (!interrupted) return courier_.finish();
        if (const std::size_t dropped = courier_.abandon()) {
            std::cerr << ("kestrion-cli: notify: " + std::to_string(dropped) + (dropped == 1 ? " alert" : " alerts") +
                          " not sent\n") << std::flush;
        }
    }

private:
    void post(const std::vector<Alert>& alerts) {
        for (const auto& alert : alerts) {
            courier_.post([this, alert] {
                const HttpRequest request{"POST", base_.second.empty() ? "/" : base_.second, alert.message,
                                          "text/plain; charset=utf-8", {{"Title", alert.title}}};
                const auto reply = courier_.send(base_.first, request);
                if (reply.abandoned) return;
                // The URL's path may be a private topic name, so only the server is named.
                if (!reply.error.empty() || reply.status < 200 || reply.status > 299) {
                    std::cerr << ("kestrion-cli: notify: \"" + alert.title + "\" did not reach " + base_.first + " (" +
                                  (reply.error.empty() ? "HTTP status " + std::to_string(reply.status) : reply.error) +
                                  "); the monitor goes on\n")
                              << std::flush;
                }
            });
        }
    }

    Alerts alerts_;
    std::pair<std::string, std::string> base_;
    Courier courier_;  // last: its thread ends before the rest goes
};

}  // namespace

std::string notifyUrlProblem(const std::string& url) {
    const std::string problem = httpUrlProblem(url);
    return problem.empty() ? problem : "--notify " + problem;
}

bool openNotifier(const MonitorOptions& o, MonitorOutputs& outputs) {
    std::string url = o.notify;
    if (url.empty()) {  // from a file or the environment, out of the process list
        const auto given = readSecret(o.notifyFile, "KESTRION_NOTIFY_URL");
        if (!given) {
            std::cerr << "kestrion-cli: cannot read " << o.notifyFile << '\n';
            return false;
        }
        url = *given;
        if (url.empty()) return true;
        if (const std::string problem = notifyUrlProblem(url); !problem.empty()) {
            std::cerr << "kestrion-cli: " << (o.notifyFile.empty() ? "KESTRION_NOTIFY_URL" : o.notifyFile) << ": "
                      << problem << '\n';
            return false;
        }
    }
    outputs.push_back(std::make_unique<NotifyOutput>(o, url));
    return true;
}

}  // namespace kestrion::cli
