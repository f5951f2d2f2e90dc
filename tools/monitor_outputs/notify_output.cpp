// --notify: a message to an ntfy topic or any webhook when the dose rate rises to a level,
// when the meter stops answering, and when it is back.
#include <iostream>

#include "exporters/http_courier.h"
#include "monitor/alerts.h"
#include "monitor_outputs/output_kinds.h"
#include "monitor_outputs/secrets.h"

namespace kestrion::cli {
namespace {

// Each attempt goes to alerts_, which answers with the alerts now due, often none; each of them
// becomes a job of its own on the courier's thread, so the monitor does not wait for the server.
class NotifyOutput final : public MonitorOutput {
public:
    // The minutes may have a fraction, which the cast turns into the clock's own unit: 1.5 becomes
    // 90 seconds.
    NotifyOutput(const std::string& device, std::optional<double> above, double awayMinutes, const std::string& url)
        : alerts_(device, above,
                  std::chrono::duration_cast<Alerts::Clock::duration>(std::chrono::duration<double, std::ratio<60>>(awayMinutes)),
                  Alerts::Clock::now()),
          base_(splitBase(url)) {}

    // Alerts gets the time of this call from its own clock, the same one the constructor started
    // it with, rather than the reading's time.
    void taken(const Reading& reading) override { post(alerts_.taken(reading, Alerts::Clock::now())); }
    void missed(const std::string& cause) override { post(alerts_.missed(cause, Alerts::Clock::now())); }
    // A normal end lets the courier finish its work; after a signal the alerts left over are
    // dropped and their number is told.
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
            // The alert is copied into the job, since the vector is gone by the time the courier's
            // thread runs it. Capturing this is sound because courier_ is destroyed before the
            // members the job uses.
            courier_.post([this, alert] {
                // A URL without a path is posted to "/".
                const HttpRequest request{"POST", base_.second.empty() ? "/" : base_.second, alert.message,
                                          "text/plain; charset=utf-8", {{"Title", alert.title}}};
                const auto reply = courier_.send(base_.first, request);
                // Given up because the run was interrupted, which is no failure of the server to
                // report.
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

// Serves both as the check on --notify and, in open, as the check on a URL from the file or the
// environment.
std::string urlProblem(const std::string& url) {
    const std::string problem = httpUrlProblem(url);
    return problem.empty() ? problem : "--notify " + problem;
}

class NotifyKind final : public OutputKind {
public:
    void addOptions(CLI::App& verb) override {
        // Kept in a variable so that --notify-file can exclude it: only one of the two may name
        // the URL.
        auto* notify = verb.add_option("--notify", url_, "POST alerts to this URL (an ntfy topic or a webhook)")->check(urlProblem);
        verb.add_option("--notify-file", urlFile_,
                        "File whose first line is that URL (or set KESTRION_NOTIFY_URL): a private topic stays out "
                        "of the process list")
            ->check(CLI::ExistingFile)
            ->excludes(notify);
        verb.add_option("--notify-above", above_, "Alert when the dose rate reaches this many µR/h")
            ->check(CLI::PositiveNumber);
        verb.add_option("--notify-away", awayMinutes_, "Alert when the meter has not answered for this many minutes "
                                                       "(default 10)")
            ->check(CLI::PositiveNumber);
    }
    bool open(const MonitorRun& run, MonitorOutputs& outputs) override {
        std::string url = url_;
        // A URL on the command line wins; the file and the variable are read only without one.
        if (url.empty()) {  // from a file or the environment, out of the process list
            const auto given = readSecret(urlFile_, "KESTRION_NOTIFY_URL");
            if (!given) {
                std::cerr << "kestrion-cli: cannot read " << urlFile_ << '\n';
                return false;
            }
            url = *given;
            // No URL from any source means no alerts are wanted, so --notify-above or
            // --notify-away alone opens nothing and is no error.
            if (url.empty()) return true;
            // This URL did not pass through the option's check, so it is checked here, and the
            // message names the file or variable it came from.
            if (const std::string problem = urlProblem(url); !problem.empty()) {
                std::cerr << "kestrion-cli: " << (urlFile_.empty() ? "KESTRION_NOTIFY_URL" : urlFile_) << ": " << problem
                          << '\n';
                return false;
            }
        }
        outputs.push_back(std::make_unique<NotifyOutput>(run.target.deviceName(), above_, awayMinutes_, url));
        return true;
    }

private:
    std::string url_, urlFile_;
    // Unset when no level was given, and handed to Alerts that way, so no number has to stand for
    // "none".
    std::optional<double> above_;
    double awayMinutes_ = 10;
};

}  // namespace

std::unique_ptr<OutputKind> notifyKind() { return std::make_unique<NotifyKind>(); }

}  // namespace kestrion::cli
