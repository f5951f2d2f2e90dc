#pragma once
// What an output of the station tells of itself, as a value: the state it is in now and what
// happened, with its facts. describeNews words it in English for the command line's journal,
// the page and the alerts; the monitor window words it in its own language.
#include <cstddef>
#include <string>

#include "monitor/file_error.h"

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
        LoginRefused,    // radmon.org: the user or password
        AccountUnknown,  // gmcmap.com: ERR1
        CounterUnknown,  // gmcmap.com: ERR2
        KeyRefused,      // Safecast: the API key
        FieldsRejected,  // Safecast: `said` names the fields
        ServerBusy,      // InfluxDB: a status worth another try
        TokenRefused,    // InfluxDB: the token may not write there
        NoSuchPlace,     // InfluxDB: no such database or bucket
        PointsRefused,   // InfluxDB: any other refusal
    };
    Kind kind = Kind::None;
    int status = 0;      // the HTTP status, when there was one
    std::string said{};  // what the transport or the server said, printable and without secrets
    int limit = 0;
    bool operator==(const UploadProblem&) const = default;
};

struct OutputNews {
    enum class State { Working, Failing, Paused, Refused };
    enum class Event {
        Success,           // one more success like those before: nothing to tell
        MqttNoClient,
        MqttNoLastWill,    // `cause`: the library's words
        MqttTls,           // `cause`
        MqttConnected,     // `where`; `count` readings dropped meanwhile
        MqttNoLink,        // `where`, `cause`
        MqttStateDropped,  // `cause`
        PageServed,        // `where`: the page's address
        RecordingAgain,    // `where`: the file
        CannotRecord,      // `file`
        AlertNotSent,      // `what`: the alert's title; `where`: the server; `problem`
        AlertsNotSent,     // `count` left unsent at the end
        UploadsNotSent,    // `where`: the map service; `count`
        UploadsWork,       // `where`: the first period was taken
        UploadWorksAgain,  // `where`
        UploadFailed,      // `where`, `problem`: tried again at the next period
        UploadPaused,      // `where`, `problem`; `count` failures in a row, paused for `periods`
        UploadRefused,     // `where`, `problem`: no more uploads in this run
        InfluxWriting,     // `where`; `again` after a failure; `count` readings dropped meanwhile
        InfluxAway,        // `where`, `problem`; the newest `count` readings wait
        InfluxRefused,     // `where`, `problem`
        InfluxNotWritten,  // `where`; `count` readings left at the end
        InfluxCaughtUp,    // `where`; `count` readings read back from the recording `what`
    };
    State state = State::Working;
    Event event = Event::Success;
    std::string where{};
    std::string what{};
    std::string cause{};
    UploadProblem problem{};
    FileError file{};
    std::size_t count = 0;
    int periods = 0;
    bool again = false;
};

// The problem in English, with what to check on the command line.
std::string describeProblem(const UploadProblem& problem);
// The news as one English line; "" for a success like those before.
std::string describeNews(const OutputNews& news);

}  // namespace kestrion
