#include "monitor/output_news.h"

namespace kestrion {
namespace {

std::string plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + (count == 1 ? one : many);
}

// "HTTP 503" or "HTTP 503: what the server said", as InfluxDB's problems begin.
std::string influxCode(const UploadProblem& p) {
    return "HTTP " + std::to_string(p.status) + (p.said.empty() ? "" : ": " + p.said);
}

std::string dropped(std::size_t count) {
    return count ? "; " + std::to_string(count) + " readings taken meanwhile were dropped" : std::string();
}

}  // namespace

std::string describeProblem(const UploadProblem& p) {
    using K = UploadProblem::Kind;
    switch (p.kind) {
    case K::None: return {};
    case K::NoConnection: return "no connection to the server";
    case K::TimedOut: return "the connection timed out";
    case K::NoReply: return "no reply (reading failed or timed out)";
    case K::NotSent: return "the request could not be sent";
    case K::TlsFailed: return "the TLS handshake failed";
    case K::NoCertificates: return "the system's certificates could not be loaded";
    case K::Untrusted: return "the server's certificate is not trusted";
    case K::TooLong: return "the reply is longer than " + std::to_string(p.limit) + " KiB";
    case K::TooSlow: return "the reply took longer than " + std::to_string(p.limit) + " s";
    case K::NotServiceUrl: return "not a service URL: " + p.said;
    case K::HostUnchecked: return "the host name cannot be checked: " + p.said;
    case K::Abandoned: return "abandoned";
    case K::RequestFailed: return "the request failed (" + p.said + ")";
    case K::Status: return "HTTP status " + std::to_string(p.status) + (p.said.empty() ? "" : ": " + p.said);
    case K::LoginRefused:
        return "the login was refused (" + p.said +
               "): check --radmon-user and the password; the account is made at radmon.org first";
    case K::AccountUnknown:
        return "the account is unknown (ERR1): check --gmcmap-account, the Account ID that gmcmap.com shows after "
               "registering";
    case K::CounterUnknown:
        return "the counter is unknown (ERR2): check --gmcmap-counter, the Geiger Counter ID registered under the "
               "account at gmcmap.com";
    case K::KeyRefused:
        return "the API key was refused (HTTP " + std::to_string(p.status) +
               "): check --safecast-key-file or KESTRION_SAFECAST_KEY; the key comes with an account at api.safecast.org";
    case K::FieldsRejected:
        return "fields were rejected (" + p.said + "): check --latitude, --longitude and --safecast-device-id";
    case K::ServerBusy: return influxCode(p);
    case K::TokenRefused:
        return influxCode(p) + "; check the token (--influx-token-file or KESTRION_INFLUX_TOKEN) and that it may write there";
    case K::NoSuchPlace:
        return influxCode(p) + "; check db= or org= and bucket= in the URL, and that the database or bucket exists";
    case K::PointsRefused: return influxCode(p) + "; the server does not take these points";
    }
    return {};
}

std::string describeNews(const OutputNews& n) {
    using E = OutputNews::Event;
    const std::string why = describeProblem(n.problem);
    switch (n.event) {
    case E::Success: return {};
    case E::MqttNoClient: return "mqtt: cannot create a client";
    case E::MqttNoLastWill: return "mqtt: no last will (" + n.cause + "); a crash will not show as offline";
    case E::MqttTls: return "mqtt: TLS: " + n.cause;
    case E::MqttConnected: return "mqtt: connected to " + n.where + dropped(n.count);
    case E::MqttNoLink:
        if (n.state == OutputNews::State::Refused) {  // trying again will not mend it
            return "mqtt: " + n.where + " refused the connection (" + n.cause +
                   "); check --mqtt-user and the password; readings go on";
        }
        return "mqtt: no link to " + n.where + " (" + n.cause + "); readings go on, and it reconnects by itself";
    case E::MqttStateDropped: return "mqtt: a state was not published (" + n.cause + "); such states are dropped";
    case E::PageServed: return "the page: " + n.where;
    case E::RecordingAgain: return "recording again to " + n.where;
    case E::CannotRecord: return "cannot record: " + describeFileError(n.file);
    case E::AlertNotSent: return "notify: \"" + n.what + "\" did not reach " + n.where + " (" + why + "); the monitor goes on";
    case E::AlertsNotSent: return "notify: " + plural(n.count, " alert", " alerts") + " not sent";
    case E::UploadsNotSent: return plural(n.count, " upload to ", " uploads to ") + n.where + " not sent";
    case E::UploadsWork: return "uploads to " + n.where + " work: the first period was taken";
    case E::UploadWorksAgain: return "upload to " + n.where + " works again";
    case E::UploadFailed: return "upload to " + n.where + " failed: " + why + "; tried again at the next period";
    case E::UploadPaused:
        return "upload to " + n.where + " failed: " + why + "; " + std::to_string(n.count) + " failures in a row, so " +
               n.where + " is paused for " + std::to_string(n.periods) + " periods";
    case E::UploadRefused:
        return n.where + " refused the upload: " + why + "; no more uploads to " + n.where + " in this run, the monitor goes on";
    case E::InfluxWriting: return "influx: writing to " + n.where + (n.again ? " again" : "") + dropped(n.count);
    case E::InfluxAway:
        return "influx: cannot write to " + n.where + " (" + why + "); readings go on, and the newest " +
               std::to_string(n.count) + " wait to be written";
    case E::InfluxRefused: return "influx: " + n.where + " refused the points (" + why + ")";
    case E::InfluxNotWritten: return "influx: " + plural(n.count, " reading", " readings") + " not written to " + n.where;
    case E::InfluxCaughtUp:
        return "influx: " + plural(n.count, " reading", " readings") + " caught up from " + n.what + " to " + n.where;
    }
    return {};
}

}  // namespace kestrion
