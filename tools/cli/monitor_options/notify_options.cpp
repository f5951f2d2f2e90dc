// --notify: a message to an ntfy topic or any webhook when the dose rate rises to a level,
// when the meter stops answering, and when it is back.
#include <iostream>

#include "exporters/http_courier.h"
#include "exporters/notify_output.h"
#include "cli/monitor_options/output_kinds.h"
#include "cli/monitor_options/secrets.h"

namespace kestrion::cli {
namespace {

std::string urlProblem(const std::string& url) {
    const std::string problem = httpUrlProblem(url);
    return problem.empty() ? problem : "--notify " + problem;
}

class NotifyKind final : public OutputKind {
public:
    void addOptions(CLI::App& verb) override {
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
        if (url.empty()) {  // from a file or the environment, out of the process list
            const auto given = readSecret(urlFile_, "KESTRION_NOTIFY_URL");
            if (!given) {
                std::cerr << "kestrion-cli: cannot read " << urlFile_ << '\n';
                return false;
            }
            url = *given;
            if (url.empty()) return true;
            if (const std::string problem = urlProblem(url); !problem.empty()) {
                std::cerr << "kestrion-cli: " << (urlFile_.empty() ? "KESTRION_NOTIFY_URL" : urlFile_) << ": " << problem
                          << '\n';
                return false;
            }
        }
        // The URL's path may be a private topic name, so only the server is named.
        destination_ = std::string("alerts to ") + splitBase(url).first;
        outputs.push_back(std::make_unique<NotifyOutput>(run.target.deviceName(), above_, awayMinutes_, url, tellOnStandardError));
        return true;
    }
    std::vector<std::string> destinations() const override {
        return destination_.empty() ? std::vector<std::string>() : std::vector<std::string>{destination_};
    }

private:
    std::string url_, urlFile_;
    std::string destination_;  // once open
    std::optional<double> above_;
    double awayMinutes_ = 10;
};

}  // namespace

std::unique_ptr<OutputKind> notifyKind() { return std::make_unique<NotifyKind>(); }

}  // namespace kestrion::cli
