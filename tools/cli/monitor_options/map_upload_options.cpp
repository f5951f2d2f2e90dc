// --upload: each period's means to the public radiation maps.
#include <algorithm>
#include <iostream>

#include "exporters/http_courier.h"
#include "exporters/map_upload_output.h"
#include "cli/monitor_options/output_kinds.h"
#include "cli/monitor_options/secrets.h"

namespace kestrion::cli {
namespace {

// Collects the options of all three maps and builds one output for each service named by --upload.
// Checks on a single argument run while parsing; those that need several options together wait for
// problem, which has to pass before open relies on the names and coordinates.
class MapUploadsKind final : public OutputKind {
public:
    void addOptions(CLI::App& verb) override {
        verb.add_option("--upload", upload_, "Upload each period's means to a public map: radmon, gmcmap or safecast "
                                             "(repeatable)")
            ->check([](const std::string& name) {
                return mapServiceNamed(name) ? std::string() : "--upload takes radmon, gmcmap or safecast";
            });
        // The range starts at 1 although the help says 30, because the lower limit depends on
        // --count, which is not settled while this option is being parsed.
        verb.add_option("--upload-every", every_, "Seconds of one upload period (default 60, at least 30)")
            ->check(CLI::Range(1, 86400));
        verb.add_option("--upload-url", urls_, "SERVICE=URL: upload to this server instead (a mirror, a test)")
            ->check(urlProblem);
        verb.add_option("--radmon-user", radmonUser_, "User name at radmon.org");
        addSecretOptions(verb, "--radmon-password", radmonPasswordFile_, "the radmon.org password",
                         "KESTRION_RADMON_PASSWORD");
        verb.add_option("--gmcmap-account", gmcmapAccount_, "Account ID at gmcmap.com");
        verb.add_option("--gmcmap-counter", gmcmapCounter_, "Geiger Counter ID at gmcmap.com");
        addSecretOptions(verb, "--safecast-key", safecastKeyFile_, "the Safecast API key", "KESTRION_SAFECAST_KEY");
        verb.add_option("--safecast-device-id", safecastDeviceId_, "Safecast's id of this device");
        verb.add_option("--latitude", latitude_, "Where the meter is, for Safecast (degrees, -90 to 90)")
            ->check(CLI::Range(-90.0, 90.0));
        verb.add_option("--longitude", longitude_, "Where the meter is, for Safecast (degrees, -180 to 180)")
            ->check(CLI::Range(-180.0, 180.0));
    }

    std::string problem(const MonitorRun& run) const override {
        // Without an upload the rest has nothing to check, and only a leftover --upload-url is
        // wrong. Account options given alone are let through.
        if (upload_.empty()) return urls_.empty() ? std::string() : "--upload-url is for a service named by --upload";
        const auto uploads = [this](const std::string& name) { return std::count(upload_.begin(), upload_.end(), name); };
        for (const char* name : {"radmon", "gmcmap", "safecast"}) {
            if (uploads(name) > 1) return std::string("--upload ") + name + " is given twice";
        }
        for (const auto& given : urls_) {
            // The name is compared with the --upload list rather than with the known services, so
            // a mirror for a valid map that is not uploaded to is refused as well.
            if (uploads(given.substr(0, given.find('='))) == 0) {
                return "--upload-url " + given.substr(0, given.find('=')) + "=... names a service not given to --upload";
            }
        }
        // Shorter periods would flood the maps; a test run (--count) may use them.
        if (every_ < 30 && run.count == 0) return "--upload-every is at least 30 seconds (shorter only with --count)";
        if (uploads("radmon") && radmonUser_.empty()) return "--upload radmon needs --radmon-user";
        if (uploads("gmcmap") && (gmcmapAccount_.empty() || gmcmapCounter_.empty())) {
            return "--upload gmcmap needs --gmcmap-account and --gmcmap-counter";
        }
        // Tests whether the coordinates were given, not their value, so a meter on the equator may
        // pass latitude 0.
        if (uploads("safecast") && (!latitude_ || !longitude_)) return "--upload safecast needs --latitude and --longitude";
        return {};
    }

    // Adds the outputs in the order of the --upload options. When a later service fails, those
    // already added stay in the list, so the caller must give up the run on false.
    bool open(const MonitorRun& run, MonitorOutputs& outputs) override {
        for (const auto& name : upload_) {
            MapAccount a;
            // Dereferenced without a test, because the check on --upload has let through only
            // names that are found.
            a.service = *mapServiceNamed(name);
            a.base = baseOf(name);
            // For gmcmap these two lines pick Safecast's variable and file, which does no harm:
            // the block that uses them is skipped for a service without a secret.
            const char* variable = a.service == MapService::Radmon ? "KESTRION_RADMON_PASSWORD" : "KESTRION_SAFECAST_KEY";
            const std::string& file = a.service == MapService::Radmon ? radmonPasswordFile_ : safecastKeyFile_;
            if (a.service != MapService::Gmcmap) {
                const auto secret = readSecret(file, variable);
                // An unreadable file and an empty secret are told apart: the first names the file,
                // the second says which option or variable would supply it.
                if (!secret) {
                    std::cerr << "kestrion-cli: cannot read " << file << '\n';
                    return false;
                }
                if (secret->empty()) {
                    std::cerr << "kestrion-cli: " << mapServiceName(a.service) << " needs "
                              << (a.service == MapService::Radmon ? "the password: --radmon-password-file FILE"
                                                                  : "the API key: --safecast-key-file FILE")
                              << " or the variable " << variable << '\n';
                    return false;
                }
                (a.service == MapService::Radmon ? a.password : a.key) = *secret;
            }
            // The fields of all services are filled whichever one this is. A coordinate that was
            // not given becomes 0, which cannot happen for Safecast because problem has asked for
            // both.
            a.user = radmonUser_;
            a.account = gmcmapAccount_;
            a.counter = gmcmapCounter_;
            a.deviceId = safecastDeviceId_;
            a.latitude = latitude_.value_or(0);
            a.longitude = longitude_.value_or(0);
            // The account is moved away here, so nothing may read it after this line.
            outputs.push_back(std::make_unique<MapUploadOutput>(std::move(a), every_, run.interval, tellOnStandardError));
        }
        return true;
    }
    std::vector<std::string> destinations() const override {
        // Built from the options alone, so it can be asked before any output is opened.
        std::vector<std::string> where;
        for (const auto& name : upload_) where.push_back(std::string("uploads to ") + mapServiceName(*mapServiceNamed(name)));
        return where;
    }

private:
    // Returns an empty string for a good argument, as a CLI11 check must. The service is tested
    // first, then the URL: radmon=URL?x=1 is refused for its query before the URL itself is
    // judged.
    static std::string urlProblem(const std::string& serviceAndUrl) {
        // The first equals sign ends the service name; later ones belong to the URL.
        const auto equals = serviceAndUrl.find('=');
        if (equals == std::string::npos || !mapServiceNamed(serviceAndUrl.substr(0, equals))) {
            return "--upload-url takes SERVICE=URL, SERVICE being radmon, gmcmap or safecast";
        }
        const std::string url = serviceAndUrl.substr(equals + 1);
        if (url.find('?') != std::string::npos) return "--upload-url takes no query: the service's own is added";
        const std::string problem = httpUrlProblem(url);
        return problem.empty() ? problem : "--upload-url " + problem;
    }

    // When a service has several --upload-url entries the first one counts; with none, the
    // service's own address is used.
    std::string baseOf(const std::string& service) const {
        for (const auto& given : urls_) {
            if (given.substr(0, given.find('=')) == service) return given.substr(given.find('=') + 1);
        }
        return mapServiceDefaultBase(*mapServiceNamed(service));
    }

    std::vector<std::string> upload_, urls_;  // services; SERVICE=URL
    int every_ = 60;
    std::string radmonUser_, radmonPasswordFile_, gmcmapAccount_, gmcmapCounter_, safecastKeyFile_, safecastDeviceId_;
    // Optional, so that a coordinate left out can be told from a real 0.
    std::optional<double> latitude_, longitude_;
};

}  // namespace

std::unique_ptr<OutputKind> mapUploadsKind() { return std::make_unique<MapUploadsKind>(); }

}  // namespace kestrion::cli
