#include "monitor/output_news.h"

namespace kestrion {
namespace {

std::string dropped(std::size_t count) {
    return count ? "; " + std::to_string(count) + " readings taken meanwhile were dropped" : std::string();
}

}  // namespace

Facts problemFacts(const UploadProblem& p) {
    const std::string status = std::to_string(p.status);
    return {{"status", status}, {"said", p.said}, {"code", "HTTP " + status + (p.said.empty() ? "" : ": " + p.said)}};
}

Facts newsFacts(const OutputNews& n, std::string why, std::string dropped) {
    return {{"where", n.where},       {"what", n.what},       {"cause", n.cause},
            {"why", std::move(why)},  {"count", std::to_string(n.count)},
            {"periods", std::to_string(n.periods)}, {"dropped", std::move(dropped)}};
}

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
    case K::Own: return p.words ? filled(p.words->commandLine, problemFacts(p)) : std::string();
    }
    return {};
}

std::string describeNews(const OutputNews& n) {
    if (n.words) return filled(n.words->commandLine, newsFacts(n, describeProblem(n.problem), dropped(n.count)));
    switch (n.event) {
    case OutputNews::Event::Success: return {};
    case OutputNews::Event::RecordingAgain: return "recording again to " + n.where;
    case OutputNews::Event::CannotRecord: return "cannot record: " + describeFileError(n.file);
    }
    return {};
}

}  // namespace kestrion
