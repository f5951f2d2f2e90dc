// A build without the network libraries (the Windows cross build: Debian ships neither
// libmosquitto nor cpp-httplib's compiled part for MinGW). The options are refused up
// front, so a monitor never runs without an output it was asked for.
#include "monitor_outputs/influx_output.h"
#include "monitor_outputs/map_upload_output.h"
#include "monitor_outputs/metrics_output.h"
#include "monitor_outputs/mqtt_output.h"
#include "monitor_outputs/notify_output.h"

namespace kestrion::cli {

std::string listenProblem(const std::string&) {
    return "--listen is not part of this build (no HTTP server library for it); use the Linux build";
}

std::string mqttUrlProblem(const std::string&) {
    return "--mqtt is not part of this build (no MQTT library for it); use the Linux build";
}

std::string mqttTopicProblem(const std::string& prefix) { return mqttUrlProblem(prefix); }

std::string influxUrlOptionProblem(const std::string&) {
    return "--influx is not part of this build (no HTTP client library for it); use the Linux build";
}
std::string influxTagOptionProblem(const std::string&) { return {}; }

std::string uploadServiceProblem(const std::string&) {
    return "--upload is not part of this build (no HTTP client library for it); use the Linux build";
}
std::string uploadUrlProblem(const std::string& url) { return uploadServiceProblem(url); }
std::string uploadOptionsProblem(const MonitorOptions&) { return {}; }

std::string notifyUrlProblem(const std::string&) {
    return "--notify is not part of this build (no HTTP client library for it); use the Linux build";
}

bool openMetricsServer(const MonitorOptions&, MonitorOutputs&) { return true; }
bool openMqttPublisher(const MonitorOptions&, MonitorOutputs&) { return true; }
bool openMapUploads(const MonitorOptions&, MonitorOutputs&) { return true; }
bool openInfluxWriter(const MonitorOptions&, MonitorOutputs&) { return true; }
bool openNotifier(const MonitorOptions&, MonitorOutputs&) { return true; }

}  // namespace kestrion::cli
