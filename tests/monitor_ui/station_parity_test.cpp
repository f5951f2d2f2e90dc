// The same choices, made on kestrion-cli monitor's command line and in "Публикация…" (kept in
// the settings and the keyring), open every output with the same values.
#include <CLI/CLI.hpp>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "cli/monitor_options/catalogue_options.h"
#include "memory_secret_store.h"
#include "monitor_ui/station_panel.h"
#include "monitor_ui/station_settings.h"
#include "publishing_filler.h"

namespace kestrion {

class StationParityTest : public QObject {
    Q_OBJECT
    // Settings of the suite's own: other suites running at once keep theirs under their HOME.
    QTemporaryDir home;

private slots:
    void initTestCase() {
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
    }

    void theCommandLineAndTheDialogOpenAlike() {
        monitorSettings().clear();
        QTemporaryDir dir;
        const auto secretFile = [&dir](const char* name, const char* secret) {
            QFile file(dir.filePath(QLatin1String(name)));
            if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", name);
            file.write(secret);
            return file.fileName().toStdString();
        };
        const std::string ca = secretFile("ca.pem", "not checked here");
        // Every field of every output, as a user types it in the dialog.
        fillNextDialog([&ca](PublishingDialog* d) {
            type(d, "jsonl", "/tmp/readings.jsonl");
            tick(d, "listen");
            type(d, "listen", "[::1]:9632");
            tick(d, "mqtt");
            type(d, "mqttUrl", "mqtts://broker:8883");
            type(d, "mqttUser", "meter");
            type(d, "mqtt-password", "mqtt pw");
            type(d, "mqttCa", ca.c_str());
            type(d, "mqttTopic", "home/kestrion");
            type(d, "mqttNodeId", "dacha");
            tick(d, "mqttDiscovery", false);
            tick(d, "influx");
            type(d, "influxUrl", "http://db:8086/api/v2/write?org=home&bucket=rad");
            type(d, "influx-token", "influx token");
            type(d, "influxTag", "Дача");
            for (const char* map : {"radmon", "gmcmap", "safecast"}) tick(d, map);
            type(d, "radmonUser", "station7");
            type(d, "radmon-password", "radmon pw");
            type(d, "radmonBase", "http://mirror:8080/radmon");
            type(d, "gmcmapAccount", "12");
            type(d, "gmcmapCounter", "34");
            type(d, "safecast-key", "safecast key");
            type(d, "safecastDeviceId", "56");
            type(d, "latitude", "50,11");
            type(d, "longitude", "8.68");
            field<QSpinBox>(d, "uploadEvery")->setValue(300);
            tick(d, "notify");
            type(d, "notify-url", "https://ntfy.sh/private-topic");
            type(d, "notifyAbove", "60");
            type(d, "notifyAway", "15");
        });
        QMap<QString, QString> keyring;
        StationPanel panel;
        panel.secrets = std::make_unique<MemorySecretStore>(keyring);
        QCOMPARE(panel.choose(), QString());
        const OptionValues window = panel.starting();

        CLI::App app;
        auto* verb = app.add_subcommand("monitor");
        cli::CatalogueOptions options;
        options.addTo(*verb);
        std::vector<std::string> args = {
            "monitor", "--jsonl", "/tmp/readings.jsonl", "--listen", "[::1]:9632",
            "--mqtt", "mqtts://broker:8883", "--mqtt-user", "meter", "--mqtt-password-file", secretFile("mqtt", "mqtt pw"),
            "--mqtt-ca", ca, "--mqtt-topic", "home/kestrion", "--mqtt-node-id", "dacha", "--no-discovery",
            "--influx", "http://db:8086/api/v2/write?org=home&bucket=rad", "--influx-token-file",
            secretFile("influx", "influx token\r\n"), "--influx-tag", "Дача",
            "--upload", "radmon", "--upload", "gmcmap", "--upload", "safecast", "--radmon-user", "station7",
            "--radmon-password-file", secretFile("radmon", "radmon pw"), "--upload-url", "radmon=http://mirror:8080/radmon",
            "--gmcmap-account", "12", "--gmcmap-counter", "34", "--safecast-key-file", secretFile("safecast", "safecast key"),
            "--safecast-device-id", "56", "--latitude", "50.11", "--longitude", "8.68", "--upload-every", "300",
            "--notify", "https://ntfy.sh/private-topic", "--notify-above", "60", "--notify-away", "15"};
        std::reverse(args.begin(), args.end());  // as CLI11 takes a vector
        app.parse(args);
        QCOMPARE(QString::fromStdString(options.problem({"/dev/ttyUSB0", 10, false})), QString());

        // The outputs filled in above; one added since is checked by its own tests.
        for (const OutputDeclaration* output : windowOutputs()) {
            if (!isChosen(*output, window)) continue;
            for (const auto& option : output->options) {
                const std::string& a = optionValue(window, option.id);
                const std::string& b = optionValue(options.values(), option.id);
                const bool number = option.kind == OptionKind::Number || option.kind == OptionKind::Integer;
                QVERIFY2(number ? optionNumber(a) == optionNumber(b) : a == b,
                         qPrintable(QString::fromStdString(option.id + ": " + a + " | " + b)));
            }
        }
    }
};

}  // namespace kestrion

QTEST_MAIN(kestrion::StationParityTest)
#include "station_parity_test.moc"
