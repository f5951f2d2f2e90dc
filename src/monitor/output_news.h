#pragma once
// What an output of the station tells of itself, as a value: the state it is in now and what
// happened, with its facts. describeNews words it in English for the command line's journal,
// the page and the alerts; the monitor window words it in its own language.
#include <cstddef>
#include <string>

#include "monitor/file_error.h"
#include "monitor/output_words.h"

namespace kestrion {

// Why a server did not take what was sent: no reply came, or the reply refused it.
struct UploadProblem {
    enum class Kind {
        None,
        NoConnection,
        TimedOut,        // connecting
        NoReply,         // reading failed or timed out
        NotSent,         // writing the request failed
        TlsFailed,       // the handshake
        NoCertificates,  // the system's could not be loaded
        Untrusted,       // the server's certificate
        TooLong,         // the reply passed `limit` KiB
        TooSlow,         // the reply took longer than `limit` seconds
        NotServiceUrl,   // `said`: the URL
        HostUnchecked,   // `said`: a host name TLS cannot check
        Abandoned,       // cut short at the end
        RequestFailed,   // `said`: the HTTP library's name for what went wrong
        Status,          // an HTTP status with no more meaning to it
        Own,             // what the service's reply means, worded by its output: `words`
    };
    Kind kind = Kind::None;
    int status = 0;      // the HTTP status, when there was one
    std::string said{};  // what the transport or the server said, printable and without secrets
    int limit = 0;
    // Own: {status}, {said} and {code} ("HTTP 401", or "HTTP 401: what it said") filled in.
    const OutputWords* words = nullptr;
    bool operator==(const UploadProblem&) const = default;
};

struct OutputNews {
    enum class State { Working, Failing, Paused, Refused };
    // What happened, beyond the output's own words: a success like those before, or what
    // every recording file tells.
    enum class Event {
        Success,
        RecordingAgain,  // `where`: the file
        CannotRecord,    // `file`
    };
    State state = State::Working;
    Event event = Event::Success;
    // What an output tells in its own words, instead of `event`: {where}, {what}, {cause},
    // {why} (the problem), {count}, {periods} and {dropped} ("; 3 readings taken meanwhile were
    // dropped", or nothing) filled in.
    const OutputWords* words = nullptr;
    std::string where{};
    std::string what{};
    std::string cause{};
    UploadProblem problem{};
    FileError file{};
    std::size_t count = 0;
    int periods = 0;
};

// The facts an output's own words are filled with; `why` and `dropped` as the front end
// words them.
Facts problemFacts(const UploadProblem& problem);
Facts newsFacts(const OutputNews& news, std::string why, std::string dropped);

// The problem in English, with what to check on the command line.
std::string describeProblem(const UploadProblem& problem);
// The news as one English line; "" for a success like those before.
std::string describeNews(const OutputNews& news);

}  // namespace kestrion
