// kestrion-cli: the meter's protocol from the command line. Each verb lives in tools/cli/.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>
#endif

#include "cli/exit_codes.h"
#include "cli/usage_hints.h"
#include "cli/verbs.h"
#include "monitor/file_path.h"
#include "version.h"

#ifdef _WIN32
namespace {

// The arguments as typed, in UTF-8: the argv Windows hands over went through the ANSI code
// page, which turns a path in other letters (C:\Иван on a Western Windows) into question marks.
std::vector<std::string> typedArguments() {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; wide && i < count; ++i) arguments.push_back(kestrion::utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    ::SetConsoleOutputCP(CP_UTF8);  // the output is UTF-8, also in a Windows console
    std::vector<std::string> typed = typedArguments();
    std::vector<char*> typedPointers;
    for (auto& argument : typed) typedPointers.push_back(argument.data());
    typedPointers.push_back(nullptr);
    if (!typed.empty()) {
        argc = static_cast<int>(typed.size());
        argv = typedPointers.data();
    }
#endif
    using namespace kestrion::cli;
    CLI::App app{"Talks to the Kestrion radiation meter and decodes its protocol.", "kestrion-cli"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("kestrion-cli ") + kestrion::kVersion +
                                          (*kestrion::kCommit ? std::string(" (") + kestrion::kCommit + ")" : ""));
    addDecodeVerb(app);
    addFrameVerb(app);
    addPortsVerb(app);
    addDoctorVerb(app);
    addSendVerb(app);
    addStatusVerb(app);
    addSettingsVerb(app);
    addAlarmVerb(app);
    addClockVerb(app);
    addMonitorVerb(app);
    addStatsVerb(app);
    addRisesVerb(app);
    addMeasureVerb(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::RuntimeError& e) {
        return e.get_exit_code();  // a verb's own failure, already told
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // The mistake and where to read more, not a page of help that scrolls it away.
        const std::string hint = usageHint(app, std::vector<std::string>(argv + 1, argv + argc));
        std::cerr << "kestrion-cli: " << (hint.empty() ? e.what() : hint) << "\nSee '" << helpCommand(app) << "'.\n";
        return kUsageError;
    }
    return 0;
}
