#pragma once
// The public radiation maps a monitor uploads to: what each one is sent for a period of
// readings, and what its reply means. No network here; http_courier does the sending.
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exporters/http_request.h"
#include "monitor/reading.h"

namespace kestrion {

enum class MapService { Radmon, Gmcmap, Safecast };

struct MapServiceFacts {
    MapService service;
    const char* id;    // as --upload names it
    const char* name;  // as its state is shown
    const char* base;  // the service's own server
};
inline constexpr MapServiceFacts kMapServices[] = {
    {MapService::Radmon, "radmon", "radmon.org", "https://radmon.org"},
    {MapService::Gmcmap, "gmcmap", "gmcmap.com", "https://www.gmcmap.com"},
    {MapService::Safecast, "safecast", "Safecast", "https://api.safecast.org"},
};
const MapServiceFacts& mapServiceFacts(MapService service);
inline const char* mapServiceName(MapService service) { return mapServiceFacts(service).name; }

struct MapAccount {
    MapService service = MapService::Radmon;
    std::string base;      // scheme://host[:port][/path]
    std::string user;      // radmon.org
    std::string password;  // radmon.org; a secret
    std::string account;   // gmcmap.com
    std::string counter;   // gmcmap.com
    std::string key;       // Safecast; a secret
    std::string deviceId;  // Safecast, optional
    double latitude = 0, longitude = 0;
};

// The means of the readings of one upload period.
class PeriodMeans {
public:
    void add(const Reading& reading);
    bool empty() const { return cpmCount_ == 0; }
    double cpm() const { return cpmSum_ / cpmCount_; }
    std::optional<double> doseRate_uR_h() const;
    std::chrono::system_clock::time_point last() const { return last_; }

private:
    double cpmSum_ = 0, doseSum_ = 0;
    int cpmCount_ = 0, doseCount_ = 0;
    std::chrono::system_clock::time_point last_;
};


// The request that uploads a period's means (which are not empty).
HttpRequest uploadRequest(const MapAccount& account, const PeriodMeans& means);

// withoutSecret for every secret of the account.
std::string withoutSecrets(std::string text, const MapAccount& account);


// What a reply means: taken, a failure worth another try, or a refusal that trying again
// will not mend. `status` 0 with `error` set: no reply at all.
UploadVerdict judgeUploadReply(const MapAccount& account, int status, const std::string& body, const UploadProblem& failure);

}  // namespace kestrion
