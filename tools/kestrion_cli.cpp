// kestrion-cli: the meter's protocol from the command line. Each verb lives in tools/cli/.
#include <CLI/CLI.hpp>

#include <iostream>

#ifdef _WIN32
#include <windows.h>
#endif

#include "cli/exit_codes.h"
#include "cli/usage_hints.h"
#include "cli/verbs.h"
#include "version.h"

int main(int argc, char** argv) {
#ifdef _WIN32
    ::SetConsoleOutputCP(CP_UTF8);  // the output is UTF-8, also in a Windows console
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
