/*
 * Averages the monitor's readings over each upload period and sends the means to the chosen map
 * services. openMapUploads makes one output per service, each with its own courier, so a slow
 * service does not hold up another. Every attempt, good or missed, fills a slot; when the period's
 * slots are full, its means go to the courier's thread, which sends them and lets the pacing
 * decide what is told. The option checks must have passed before the opening, which looks services
 * up by name without testing the result.
 */
#include "monitor_outputs/map_upload_output.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "exporters/http_courier.h"
#include "exporters/map_services.h"
#include "exporters/upload_pacing.h"
#include "monitor_outputs/secrets.h"

namespace kestrion::cli {
namespace {

void tell(const std::string& line) { std::cerr << ("kestrion-cli: " + line + '\n') << std::flush; }

// Periods are counted in the monitor's slots, so a period holds the same readings whatever
// an attempt costs.
class MapUploadOutput final : public MonitorOutput {
public:
    // pacing_ takes the name from the member account_, because the parameter is already moved
    // from; account_ must stay declared before it.
    MapUploadOutput(MapAccount account, int periodSlots)
        : account_(std::move(account)), periodSlots_(periodSlots), pacing_(mapServiceName(account_.service)) {}

    void taken(const Reading& reading) override {
        // Added before the slot is closed, so that the period's last reading still counts in its
        // means.
        means_.add(reading);
        slotDone();
    }
    // Fills a slot without adding a reading, so the means then rest on fewer readings.
    void missed(const std::string&) override { slotDone(); }
    void finish(bool interrupted) override {
        if (!interrupted) return courier_.finish();
        if (const std::size_t dropped = courier_.abandon()) {
            tell(std::to_string(dropped) + (dropped == 1 ? " upload to " : " uploads to ") +
                 mapServiceName(account_.service) + " not sent");
        }
    }

private:
    // With 6 slots to a period, the sixth call resets the counter and posts the means. A period
    // still incomplete when the run ends is not posted.
    void slotDone() {
        if (++slots_ < periodSlots_) return;
        slots_ = 0;
        // The job owns the means it sends and means_ starts afresh, so the two threads share no
        // means and need no mutex. pacing_ is likewise used only on the courier's thread once
        // built.
        courier_.post([this, means = std::exchange(means_, {})] { periodEnded(means); });
    }

    // On the courier's thread. A period without readings sends nothing: the maps take the
    // time of arrival, so neither a zero nor an old figure may stand for it.
    void periodEnded(const PeriodMeans& means) {
        // The pacing is asked first, so that it hears of every period, also of one without
        // readings.
        if (!pacing_.periodEnded() || means.empty()) return;
        const auto reply = courier_.send(splitBase(account_.base).first, uploadRequest(account_, means));
        // An abandoned send says nothing about the service, so the pacing does not record it.
        if (reply.abandoned) return;
        const std::string told = pacing_.record(judgeUploadReply(account_, reply.status, reply.body, reply.error));
        if (!told.empty()) tell(told);
    }

    MapAccount account_;
    int periodSlots_;
    int slots_ = 0;
    PeriodMeans means_;
    UploadPacing pacing_;
    Courier courier_;  // last: its thread ends before the rest goes
};

// The first --upload-url for the service wins, otherwise its default. The split is at the first
// '=', so a later one stays in the URL. The service must be a known name.
std::string baseOf(const MonitorOptions& o, const std::string& service) {
    for (const auto& given : o.uploadUrl) {
        if (given.substr(0, given.find('=')) == service) return given.substr(given.find('=') + 1);
    }
    return mapServiceDefaultBase(*mapServiceNamed(service));
}

}  // namespace

std::string uploadServiceProblem(const std::string& name) {
    return mapServiceNamed(name) ? std::string() : "--upload takes radmon, gmcmap or safecast";
}

std::string uploadUrlProblem(const std::string& serviceAndUrl) {
    const auto equals = serviceAndUrl.find('=');
    if (equals == std::string::npos || !mapServiceNamed(serviceAndUrl.substr(0, equals))) {
        return "--upload-url takes SERVICE=URL, SERVICE being radmon, gmcmap or safecast";
    }
    const std::string url = serviceAndUrl.substr(equals + 1);
    if (url.find('?') != std::string::npos) return "--upload-url takes no query: the service's own is added";
    const std::string problem = httpUrlProblem(url);
    return problem.empty() ? problem : "--upload-url " + problem;
}

// Returns the first problem found. Passwords and keys are not looked at here; openMapUploads reads
// them.
std::string uploadOptionsProblem(const MonitorOptions& o) {
    if (o.upload.empty()) {
        return o.uploadUrl.empty() ? std::string() : "--upload-url is for a service named by --upload";
    }
    const auto uploads = [&o](const char* name) { return std::count(o.upload.begin(), o.upload.end(), name); };
    for (const char* name : {"radmon", "gmcmap", "safecast"}) {
        if (uploads(name) > 1) return std::string("--upload ") + name + " is given twice";
    }
    for (const auto& given : o.uploadUrl) {
        // Without this test the URL would be ignored, since baseOf looks up only the services
        // being opened.
        if (uploads(given.substr(0, given.find('=')).c_str()) == 0) {
            return "--upload-url " + given.substr(0, given.find('=')) + "=... names a service not given to --upload";
        }
    }
    // Shorter periods would flood the maps; a test run (--count) may use them.
    if (o.uploadEvery < 30 && o.count == 0) return "--upload-every is at least 30 seconds (shorter only with --count)";
    if (uploads("radmon") && o.radmonUser.empty()) return "--upload radmon needs --radmon-user";
    if (uploads("gmcmap") && (o.gmcmapAccount.empty() || o.gmcmapCounter.empty())) {
        return "--upload gmcmap needs --gmcmap-account and --gmcmap-counter";
    }
    // Tests whether the coordinates were given, not their values, so 0 is a valid one.
    if (uploads("safecast") && (!o.latitude || !o.longitude)) return "--upload safecast needs --latitude and --longitude";
    return {};
}

bool openMapUploads(const MonitorOptions& o, MonitorOutputs& outputs) {
    // Rounded to whole slots and at least one: 60 s at an interval of 10 s is 6 slots, 45 s is 4.5
    // and rounds to 5, and 3 s rounds to 0 and is raised to 1.
    const int periodSlots = std::max(1, static_cast<int>(std::lround(static_cast<double>(o.uploadEvery) / o.interval)));
    for (const auto& name : o.upload) {
        MapAccount a;
        a.service = *mapServiceNamed(name);
        a.base = baseOf(o, name);
        const char* variable = a.service == MapService::Radmon ? "KESTRION_RADMON_PASSWORD" : "KESTRION_SAFECAST_KEY";
        const std::string& file = a.service == MapService::Radmon ? o.radmonPasswordFile : o.safecastKeyFile;
        // Gmcmap has no secret, so the variable and file chosen above go unused for it.
        if (a.service != MapService::Gmcmap) {
            const auto secret = readSecret(file, variable);
            if (!secret) {
                std::cerr << "kestrion-cli: cannot read " << file << '\n';
                return false;
            }
            // A secret that was read but is empty gets its own message, which names both ways to
            // give it.
            if (secret->empty()) {
                std::cerr << "kestrion-cli: " << mapServiceName(a.service) << " needs "
                          << (a.service == MapService::Radmon ? "the password: --radmon-password-file FILE"
                                                              : "the API key: --safecast-key-file FILE")
                          << " or the variable " << variable << '\n';
                return false;
            }
            (a.service == MapService::Radmon ? a.password : a.key) = *secret;
        }
        a.user = o.radmonUser;
        a.account = o.gmcmapAccount;
        a.counter = o.gmcmapCounter;
        a.deviceId = o.safecastDeviceId;
        // The 0 can only reach services other than Safecast, for which uploadOptionsProblem
        // demands both coordinates.
        a.latitude = o.latitude.value_or(0);
        a.longitude = o.longitude.value_or(0);
        outputs.push_back(std::make_unique<MapUploadOutput>(std::move(a), periodSlots));
    }
    return true;
}

}  // namespace kestrion::cli
