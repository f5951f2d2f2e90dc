// status [--json]: one refresh, every display with its caption.
#include <nlohmann/json.hpp>

#include <iostream>
#include <map>

#include "cli/exit_codes.h"
#include "cli/meter_link.h"
#include "cli/verbs.h"
#include "line_escape.h"
#include "monitor/reading.h"
#include "protocol/cp1251_text.h"
#include "exporters/reading_json.h"

namespace kestrion::cli {
namespace {

int run(const Target& target, bool json) {
    const auto result = exchangeOnce(target, kStatusRequest);
    const std::string& reply = result.reply;
    // Nothing came back: a page of "n/a" would only bury the cause.
    if (reply.empty()) {
        printRefreshFailure(target, result);
        return kFailed;
    }
    std::map<std::string, std::string> shown;
    for (const auto& u : decodeStatusReply(reply, Language::English)) shown[displayTargetName(u.target)] = u.text;
    const auto textOf = [&](DisplayTarget t) {
        const auto it = shown.find(displayTargetName(t));
        return it == shown.end() ? std::string("n/a") : it->second;
    };

    if (json) {
        nlohmann::ordered_json out;
        const auto now = std::chrono::system_clock::now();
        const Reading reading = readingFrom(reply, now, localUtcOffsetMinutes(now));
        out["time"] = isoTime(reading.time, reading.utcOffsetMinutes);
        for (const auto& d : allDisplays()) out[std::string(d.key)] = cp1251ToUtf8(textOf(d.target));
        // Numbers with their units; 100 µR/h is taken as 1 µSv/h.
        out["values"] = readingValuesJson(reading);
        auto fields = nlohmann::json::array();
        for (const auto& f : splitReplyFields(reply)) fields.push_back(cp1251ToUtf8(f));
        out["fields"] = fields;
        out["reply_bytes"] = reply.size();
        std::cout << out.dump(2) << '\n';
    } else {
        for (const auto& d : allDisplays()) {
            std::string caption = cp1251ToUtf8(d.caption.english);
            if (!caption.empty() && caption.back() != ' ') caption += ' ';
            std::cout << caption << escapeLine(textOf(d.target)) << '\n';
        }
    }
    if (!isCompleteStatusReply(reply)) {
        printRefreshFailure(target, result);
        return kFailed;
    }
    return 0;
}

}  // namespace

void addStatusVerb(CLI::App& app) {
    auto* verb = app.add_subcommand("status", "Refresh once and print every display with its caption");
    auto target = std::make_shared<Target>();
    auto json = std::make_shared<bool>(false);
    addTargetOptions(verb, *target);
    verb->add_flag("--json", *json, "Print one JSON object with every display and the raw reply fields");
    verb->callback([target, json] { finish(run(*target, *json)); });
}

}  // namespace kestrion::cli
