// --influx: every reading as a point to InfluxDB (1.x, 2.x and what speaks its line protocol).
#include "exporters/influx/influx_output.h"
#include "exporters/influx/influx_points.h"
#include "exporters/http_request.h"
#include "exporters/output_declaration.h"
#include "protocol/cp1251_text.h"
#include "serial/port_names.h"

namespace kestrion {
namespace {

#ifdef _WIN32
#define kPortExample "COM5"
#else
#define kPortExample "ttyUSB0"
#endif

}  // namespace

OutputDeclaration influxDeclaration() {
    return {
        .name = "InfluxDB",
        .options = {
            {.id = "influx", .kind = OptionKind::Text,
             .help = "Write every reading to InfluxDB: http://HOST:8086/write?db=NAME (1.x) or "
                     "http://HOST:8086/api/v2/write?org=ORG&bucket=BUCKET",
             .settingsKey = "influxUrl", .label = {"Адрес записи:"_cp1251, "Write address:"_cp1251},
             .hint = {"http://HOST:8086/api/v2/write?org=ORG&bucket=BUCKET"_cp1251, "http://HOST:8086/api/v2/write?org=ORG&bucket=BUCKET"_cp1251},
             .example = "http://db.local:8086/api/v2/write?org=home&bucket=radiation"},
            {.id = "influx-token", .kind = OptionKind::Secret, .help = "the InfluxDB token", .settingsKey = "influx-token",
             .variable = "KESTRION_INFLUX_TOKEN", .label = {"Токен:"_cp1251, "Token:"_cp1251}},
            {.id = "influx-tag", .kind = OptionKind::Text,
             .help = "The meter's name in the points' device tag (default: the port's, e.g. " kPortExample ")", .settingsKey = "influxTag",
             .label = {"Имя прибора (тег device):"_cp1251, "Meter name (device tag):"_cp1251}, .hint = {"имя порта"_cp1251, "the port's name"_cp1251},
             .example = "Дача"},
        },
        .check = [](const OptionValues& v, const StationRun&) {
            if (const OutputWords* why = influxUrlProblem(optionValue(v, "influx"))) {
                return OptionProblem{.kind = OptionProblem::Wrong, .id = "influx", .ownRule = why};
            }
            const std::string& tag = optionValue(v, "influx-tag");
            if (const OutputWords* why = influxTagProblem(tag); !tag.empty() && why) {
                return OptionProblem{.kind = OptionProblem::Wrong, .id = "influx-tag", .ownRule = why};
            }
            return OptionProblem{};
        },
        .open = [](const OptionValues& v, const StationRun& run, Tell tell) {
            std::string tag = optionValue(v, "influx-tag");
            if (tag.empty()) {  // the port's own name, as a tag may hold it
                tag = portName(run.device);
                for (char& c : tag) {
                    if (influxTagProblem(std::string(1, c))) c = '_';
                }
            }
            return OpenedOutput{"InfluxDB",
                                std::make_unique<InfluxOutput>(optionValue(v, "influx"), optionValue(v, "influx-token"),
                                                               tag, run.recording, std::move(tell)),
                                {}};
        },
        .destination = [](const OptionValues& v, const StationRun&) {
            const std::string& url = optionValue(v, "influx");
            return "points to InfluxDB at " + splitBase(url.substr(0, url.find('?'))).first;
        },
        .tab = "influx",
        .tabTitle = {"InfluxDB"_cp1251, "InfluxDB"_cp1251},
        .group = {"Записывать каждое показание в InfluxDB"_cp1251, "Write every reading to InfluxDB"_cp1251},
    };
}

}  // namespace kestrion
