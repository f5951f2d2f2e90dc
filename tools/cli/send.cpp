// send TEXT: one exchange of a text exactly as given.
#include <iostream>

#include "cli/exit_codes.h"
#include "cli/meter_link.h"
#include "cli/verbs.h"
#include "serial/failure_cause.h"
#include "serial/serial_channel.h"

namespace kestrion::cli {
namespace {

int run(const Target& target, const std::string& text) {
    const auto result = exchangeOnce(target, text);
    if (!wentOutWhole(target, result, text.size())) return kFailed;
    printUpdates(result.reply);
    // The meter went away while the answer was awaited: whatever arrived is shown, but
    // the exchange did not end as it should.
    if (result.error) {
        printFailure(target, explainFailure(result.error, target.deviceName()));
        return kFailed;
    }
    // A command may have no answer: the text went out whole, so this is no failure.
    if (result.reply.empty()) printFailure(target, "no answer from the meter");
    return 0;
}

}  // namespace

void addSendVerb(CLI::App& app) {
    auto* verb = app.add_subcommand("send", "Send TEXT exactly as given in one exchange and decode the answer");
    auto target = std::make_shared<Target>();
    auto text = std::make_shared<std::string>();
    addTargetOptions(verb, *target);
    // The write limit grows with the text; past the channel's buffer no text means anything
    // to the meter, and a long one could block for minutes.
    verb->add_option("TEXT", *text, "Text to send, e.g. g or a frame printed by 'frame'")
        ->required()
        ->check([](const std::string& s) {
            return s.size() <= kMaxReadBytes ? std::string{}
                                             : "TEXT is " + std::to_string(s.size()) + " bytes; at most " +
                                                   std::to_string(kMaxReadBytes) + " are sent";
        });
    verb->callback([target, text] { finish(run(*target, *text)); });
}

}  // namespace kestrion::cli
