#pragma once
// An output of the station, declared once: its options with their defaults, the check of
// their values, and its opening. The command line and its config file, the window's dialog,
// its saved settings and the keyring all take the options from here.
#include <map>
#include <memory>
#include <optional>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "exporters/option_problem.h"
#include "protocol/language.h"
#include "monitor/file_error.h"
#include "monitor/monitor_output.h"
#include "monitor/output_states.h"

namespace kestrion {

enum class OptionKind {
    Text,
    File,     // a file that must be there
    NewFile,  // a file written to, made when missing
    Number,   // within [low, high]
    Integer,  // a whole number within [low, high]
    Switch,   // "1" or ""; --ID on the command line, or --no-ID when it is on by default
    Service,  // a public map chosen by --upload ID; "1" or ""
    Mirror,   // another server for a map: --upload-url SERVICE=URL
    Secret,   // never on a command line (--ID-file or the variable); in the window, in the keyring
    PrivateUrl,  // a URL that may hold a private name: --ID, --ID-file or the variable; in the keyring
};

struct OutputOption {
    std::string id{};        // the command line's --ID and the config file's key
    OptionKind kind{};
    std::string help{};      // how the command line describes it
    std::string fallback{};  // the value when none is given
    // Its key in the window's settings, or in the keyring for a secret; the dialog's field
    // is named so too.
    std::string settingsKey{};
    double low = 0, high = 0;  // a number's range
    std::string variable{};      // a Secret's or a Private's environment variable
    bool needed = false;         // once its output is chosen
    // The window's field (Windows-1251, as the core's texts are): its label, the hint in an
    // empty field, a spin box's unit, and what an empty field starts with.
    Words label{};
    Words hint{};
    Words unit{};
    std::string suggested{};
    std::string example{};  // a value it takes, as the config file shows it
};

// The options' values as given, by id; an option not given holds its fallback.
using OptionValues = std::map<std::string, std::string>;

// What an output may know of the run.
// The station's own recording, for an output to read back what it could not send.
struct RecordingPlace {
    // The files that may hold readings after a time, oldest first (the one file, or the days'
    // files since); none without a recording.
    std::function<std::vector<std::string>(std::int64_t afterSeconds)> filesSince{};
    // A path beside them: an output keeps its progress in the file of this name with its own
    // ending ("….influx-written").
    std::string mark{};
};

struct StationRun {
    std::string device;  // the port's path
    int intervalSeconds = 10;
    bool trial = false;  // a run of a few readings (--count): shorter upload periods are allowed
    // Where the outputs' states are gathered for the station's page; none leaves them out.
    std::shared_ptr<const OutputStates> states{};
    RecordingPlace recording{};
};

// Why an output did not start, as a value; each front end words it.
struct StartFailure {
    enum Kind { None, Stale, CannotListen, CannotOpen } kind = None;
    // Stale: a saved choice that went stale since it was checked (a CA file moved).
    OptionProblem stale{};
    const OutputOption* option = nullptr;
    std::string where{};  // CannotListen: the address
    FileError file{};     // CannotOpen
};

// In English, for the command line.
std::string describeStartFailure(const StartFailure& failure);

struct OpenedOutput {
    std::string name;  // as the output's state is shown: "MQTT", "radmon.org", ...
    std::unique_ptr<MonitorOutput> output;
    StartFailure failure{};  // why it did not start; then no output
};

struct OutputDeclaration {
    std::string name{};  // as its state is shown
    std::vector<OutputOption> options{};  // the first chooses it: the output runs when it is set
    // What stops the chosen output's values, beyond each option's own kind and range.
    OptionProblem (*check)(const OptionValues& values, const StationRun& run) = nullptr;
    OpenedOutput (*open)(const OptionValues& values, const StationRun& run, Tell tell) = nullptr;
    // Where it goes, for a start line: never a secret, nor a private name in a URL.
    std::string (*destination)(const OptionValues& values, const StationRun& run) = nullptr;
    bool inWindow = true;  // the window records its CSV on its own
    // The window's "Публикация…": outputs of one `tab` share it, under their titles joined;
    // one with a `group` is chosen by ticking it, any other by its first field. Its `shownName`
    // is its name in the window where that is not `name`.
    std::string tab{};
    Words tabTitle{};
    Words group{};
    Words shownName{};

    const std::string& id() const { return options.front().id; }
    // How the command line chooses it: "--mqtt", or "--upload radmon" for a map.
    std::string chooser() const {
        return options.front().kind == OptionKind::Service ? "--upload " + id() : "--" + id();
    }
    const OutputOption& option(const std::string& optionId) const;  // one of its own
};

// A switch's or a service's value, and whether an option takes one.
inline std::string onOff(bool on) { return on ? std::string("1") : std::string(); }
inline bool isOnOff(const OutputOption& option) { return option.kind == OptionKind::Switch || option.kind == OptionKind::Service; }

// The value of `id`, "" when it was not given and has no fallback.
const std::string& optionValue(const OptionValues& values, const std::string& id);
// A number as typed, with a decimal point or comma; none for anything else.
std::optional<double> optionNumber(const std::string& text);
// Why `value` does not suit `option`'s kind and range; nothing for an empty value.
OptionProblem optionKindProblem(const OutputOption& option, const std::string& value);

}  // namespace kestrion
