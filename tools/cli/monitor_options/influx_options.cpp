// --influx: every reading as a point to InfluxDB (1.x, 2.x and what speaks its line protocol).
#include <iostream>

#include "exporters/influx_output.h"
#include "exporters/influx_points.h"
#include "cli/monitor_options/output_kinds.h"
#include "cli/monitor_options/secrets.h"

namespace kestrion::cli {
namespace {

// Holds the InfluxDB options from parsing until open builds the output from them. The URL is the
// switch: without it the tag and token have no effect.
class InfluxKind final : public OutputKind {
public:
    void addOptions(CLI::App& verb) override {
        verb.add_option("--influx", url_, "Write every reading to InfluxDB: http://HOST:8086/write?db=NAME (1.x) or "
                                          "http://HOST:8086/api/v2/write?org=ORG&bucket=BUCKET")
            ->check(influxUrlProblem);
        verb.add_option("--influx-tag", tag_, "The meter's name in the points' device tag (default: the port's, e.g. ttyUSB0)")
            ->check(influxTagProblem);
        addSecretOptions(verb, "--influx-token", tokenFile_, "the InfluxDB token", "KESTRION_INFLUX_TOKEN");
    }
    bool open(const MonitorRun& run, MonitorOutputs& outputs) override {
        // Not being asked for is a success that adds no output; false is kept for a token that
        // cannot be read.
        if (url_.empty()) return true;
        const auto token = readSecret(tokenFile_, "KESTRION_INFLUX_TOKEN");
        // Only a failed read stops the run. An empty token is passed on to the output as it is.
        if (!token) {
            std::cerr << "kestrion-cli: cannot read the token from " << tokenFile_ << '\n';
            return false;
        }
        std::string tag = tag_;
        if (tag.empty()) {  // the port's own name, as a tag may hold it
            tag = run.portName();
            for (char& c : tag) {
                // Each character is put to the option's own check as a one-character tag, and one
                // that is refused becomes an underscore. The tag keeps the port name's length, but
                // two ports differing only in such characters would share a tag.
                if (!influxTagProblem(std::string(1, c)).empty()) c = '_';
            }
        }
        outputs.push_back(std::make_unique<InfluxOutput>(url_, *token, tag, tellOnStandardError));
        return true;
    }

    std::vector<std::string> destinations() const override {
        if (url_.empty()) return {};
        // The query is cut off first, so the database, organisation or bucket named there does not
        // appear in the text.
        return {std::string("points to InfluxDB at ") + splitBase(url_.substr(0, url_.find('?'))).first};
    }

private:
    std::string url_, tag_, tokenFile_;
};

}  // namespace

std::unique_ptr<OutputKind> influxKind() { return std::make_unique<InfluxKind>(); }

}  // namespace kestrion::cli
