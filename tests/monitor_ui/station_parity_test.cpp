// The same choices, made on kestrion-cli monitor's command line and in "Публикация…" (kept in
// the settings and the keyring), open every output with the same values.
#include <CLI/CLI.hpp>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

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
        const auto written = [&dir](const std::string& name, const std::string& text) {
            QFile file(dir.filePath(QString::fromStdString(name)));
            if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", name.c_str());
            file.write(text.c_str());
            return file.fileName().toStdString();
        };
        const std::string there = written("there.pem", "not checked here");  // a file that must be there
        // No space: an access token takes none.
        const auto secret = [](const OutputOption& option) { return option.id + ":s3cret/+="; };
        // Each option once, as its output declares it, with the output whose box or group chooses it.
        std::vector<std::pair<const OutputDeclaration*, const OutputOption*>> declared;
        for (const OutputDeclaration* output : windowOutputs()) {
            for (const auto& option : output->options) {
                const auto same = [&option](const auto& o) { return o.second->id == option.id; };
                if (std::none_of(declared.begin(), declared.end(), same)) declared.push_back({output, &option});
            }
        }
        const auto needsExample = [](const OutputOption& o) {
            return !isOnOff(o) && o.kind != OptionKind::Secret && o.kind != OptionKind::File;
        };
        for (const auto& [output, option] : declared) {
            QVERIFY2(!needsExample(*option) || !option->example.empty(), (output->name + ": --" + option->id + " has no example").c_str());
        }
        // Every field of every output, as a user types it in the dialog; a switch the other way
        // from its default, a number with a decimal comma.
        fillNextDialog([&](PublishingDialog* d) {
            for (const OutputDeclaration* output : windowOutputs()) {
                if (!output->group.russian.empty()) tick(d, output->id().c_str());
            }
            for (const auto& [output, option] : declared) {
                const std::string name = option->settingsKey;
                std::string value = option->example;
                if (option->kind == OptionKind::Number) std::replace(value.begin(), value.end(), '.', ',');
                if (option->kind == OptionKind::Secret) value = secret(*option);
                if (option->kind == OptionKind::File) value = there;
                if (isOnOff(*option)) tick(d, name.c_str(), option->kind == OptionKind::Service || option->fallback.empty());
                else if (option->kind == OptionKind::Integer) field<QSpinBox>(d, name.c_str())->setValue(std::stoi(value));
                else type(d, name.c_str(), value.c_str());
            }
        });
        // The same on the command line: a secret from a file (as an editor leaves it), a map by
        // --upload and its mirror by --upload-url.
        std::vector<std::string> args = {"monitor"};
        for (const auto& [output, option] : declared) {
            const std::string name = "--" + option->id;
            switch (option->kind) {
            case OptionKind::Service: args.insert(args.end(), {"--upload", option->id}); break;
            case OptionKind::Mirror: args.insert(args.end(), {"--upload-url", output->id() + "=" + option->example}); break;
            case OptionKind::Switch: args.push_back(option->fallback.empty() ? name : "--no-" + option->id); break;
            case OptionKind::Secret: args.insert(args.end(), {name + "-file", written(option->id, secret(*option) + "\r\n")}); break;
            case OptionKind::File: args.insert(args.end(), {name, there}); break;
            default: args.insert(args.end(), {name, option->example});
            }
        }
        QMap<QString, QString> keyring;
        StationPanel panel;
        panel.secrets = std::make_unique<MemorySecretStore>(keyring);
        QCOMPARE(panel.choose(), QString());
        const OptionValues window = panel.starting();

        CLI::App app;
        auto* verb = app.add_subcommand("monitor");
        cli::CatalogueOptions options;
        options.addTo(*verb);
        std::reverse(args.begin(), args.end());  // as CLI11 takes a vector
        app.parse(args);
        QCOMPARE(QString::fromStdString(options.problem({"/dev/ttyUSB0", 10, false})), QString());

        for (const OutputDeclaration* output : windowOutputs()) {
            QVERIFY2(isChosen(*output, window), output->name.c_str());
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
