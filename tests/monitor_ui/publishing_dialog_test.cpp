// "Публикация…": what it refuses and why, and where the secrets go: into the keyring, never
// into the settings, and nowhere when there is no keyring.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#ifdef _WIN32
#include <QEventLoop>
#include <qt6keychain/keychain.h>
#include <windows.h>
// after windows.h, which it needs
#include <wincred.h>
#endif

#include "memory_secret_store.h"
#include "publishing_filler.h"
#include "monitor/station/monitor_station.h"
#include "monitor_ui/publishing_dialog.h"
#include "monitor_ui/station_panel.h"
#include "monitor_ui/station_settings.h"
#include "widgets/shown_texts.h"
#include "widgets/text_fit.h"

namespace kestrion {
namespace {

// Drives the publishing dialog and the station panel through the object names of their fields, and
// checks what is refused, which fields take input, whether texts fit and where each secret ends
// up. Validation tests build a PublishingDialog and call accept() on it directly. Tests that go
// through StationPanel::choose() queue fillNextDialog() first, because choose() returns only once
// its modal dialog has closed. They share the store behind monitorSettings(), which init() empties
// before each test. The strings below are distinctive, so finding one in the settings proves a
// leak.
const char* const kSecrets[] = {"mqtt-secret-1", "radmon-secret-2", "safecast-secret-3", "private-topic-4"};

void fillEverything(PublishingDialog* d) {
    type(d, "jsonl", "/tmp/readings.jsonl");
    tick(d, "mqtt");
    type(d, "mqttUrl", "mqtt://127.0.0.1:1883");
    type(d, "mqttUser", "meter");
    type(d, "mqtt-password", kSecrets[0]);
    tick(d, "radmon");
    type(d, "radmonUser", "station7");
    type(d, "radmon-password", kSecrets[1]);
    tick(d, "safecast");
    type(d, "safecast-key", kSecrets[2]);
    type(d, "latitude", "50,11");
    type(d, "longitude", "8.68");
    tick(d, "notify");
    type(d, "notify-url", "https://ntfy.sh/private-topic-4");
    type(d, "notifyAbove", "60");
}

}  // namespace

class PublishingDialogTest : public QObject {
    Q_OBJECT
    // Settings of the suite's own: other suites running at once keep theirs under their HOME.
    QTemporaryDir home;

private slots:
    void initTestCase() {
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
    }
    void init() { monitorSettings().clear(); }

    void refusesWhatCannotRunSayingWhy() {
        struct Case {
            const char* what;
            std::vector<std::pair<const char*, const char*>> typed;
            std::vector<const char*> ticked;
            QStringList kept;
            const char* problem;  // how it starts
            int tab;
        };
        const Case cases[] = {
            {"a listen address without a port", {{"listen", "localhost"}}, {"listen"}, {}, "/metrics, адрес (HOST:PORT): нужен HOST:PORT", 0},
            {"a broker without mqtt://", {{"mqttUrl", "http://broker"}}, {"mqtt"}, {}, "MQTT, адрес брокера: нужен mqtt://", 1},
            {"a broker left empty", {}, {"mqtt"}, {}, "MQTT: нужно заполнить «Адрес брокера»", 1},
            {"a wildcard topic", {{"mqttUrl", "mqtt://b"}, {"mqttTopic", "home/#"}}, {"mqtt"}, {}, "MQTT, префикс темы: без подстановочных знаков", 1},
            {"a missing CA file", {{"mqttUrl", "mqtts://b"}, {"mqttCa", "/no/such/ca.pem"}}, {"mqtt"}, {},
             "MQTT, файл CA (для mqtts): нет такого файла: /no/such/ca.pem", 1},
            {"InfluxDB without its database", {{"influxUrl", "http://db:8086/write"}}, {"influx"}, {}, "InfluxDB, адрес записи: нужен http://HOST:8086/write?db=", 2},
            {"radmon without a user", {{"radmon-password", "p"}}, {"radmon"}, {}, "radmon.org: нужно заполнить «Пользователь»", 3},
            {"radmon without a password", {{"radmonUser", "u"}}, {"radmon"}, {}, "radmon.org: нужно заполнить «Пароль»", 3},
            {"gmcmap without the counter", {{"gmcmapAccount", "1"}}, {"gmcmap"}, {}, "gmcmap.com: нужно заполнить «Счётчик (Geiger Counter ID)»", 3},
            {"Safecast without a key", {{"latitude", "1"}, {"longitude", "2"}}, {"safecast"}, {}, "Safecast: нужно заполнить «API-ключ»", 3},
            {"Safecast without a place", {{"safecast-key", "k"}}, {"safecast"}, {}, "Safecast: нужно заполнить «Широта, °»", 3},
            {"a latitude off the globe", {{"safecast-key", "k"}, {"latitude", "91"}, {"longitude", "0"}}, {"safecast"}, {},
             "Safecast, широта, °: число от -90 до 90", 3},
            {"a longitude that is no number", {{"latitude", "1"}, {"longitude", "8.6E"}}, {}, {}, "Долгота, °: число от -180 до 180", 3},
            {"a longitude off the globe for Safecast", {{"safecast-key", "k"}, {"latitude", "1"}, {"longitude", "180.5"}},
             {"safecast"}, {}, "Safecast, долгота, °: число от -180 до 180", 3},
            {"a mirror that is not HTTP", {{"radmonUser", "u"}, {"radmon-password", "p"}, {"radmonBase", "ftp://mirror"}},
             {"radmon"}, {}, "radmon.org, сервер: нужен http://", 3},
            {"a mirror with a query", {{"gmcmapAccount", "1"}, {"gmcmapCounter", "2"}, {"gmcmapBase", "http://m/?x=1"}},
             {"gmcmap"}, {}, "gmcmap.com, сервер: без запроса (?)", 3},
            {"alerts without a URL", {}, {"notify"}, {}, "Оповещения: нужно заполнить «Адрес (тема ntfy, веб-хук)»", 4},
            {"an alert URL without a scheme", {{"notify-url", "ntfy.sh/my-topic"}}, {"notify"}, {},
             "Оповещения, адрес (тема ntfy, веб-хук): нужен http://", 4},
            {"a level below zero", {{"notifyAbove", "-5"}}, {"notify"}, {QStringLiteral("notify-url")},
             "Оповещения, фон от, мкР/ч: число от", 4},
        };
        for (const auto& c : cases) {
            PublishingDialog dialog(fallbackValues(), c.kept);
            for (const auto& [name, text] : c.typed) type(&dialog, name, text);
            for (const char* name : c.ticked) tick(&dialog, name);
            dialog.accept();
            const QString problem = field<QLabel>(&dialog, "problem")->text();
            QVERIFY2(dialog.result() != QDialog::Accepted, c.what);
            QVERIFY2(problem.startsWith(QString::fromUtf8(c.problem)), qPrintable(QString::fromUtf8(c.what) + ": " + problem));
            QVERIFY2(!problem.contains(QStringLiteral("my-topic")), c.what);  // a private topic is not repeated
            const QStringList foreign = test::foreignTexts(&dialog, Language::Russian, outputNames());
            QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
            QCOMPARE(dialog.findChild<QTabWidget*>()->currentIndex(), c.tab);
        }
    }

    // A map's fields take input only while its box is ticked; a bad mirror of an unticked
    // service, which cannot be mended there, stops nothing.
    void aMapsFieldsFollowItsBox() {
        PublishingDialog dialog(fallbackValues(), {});
        type(&dialog, "gmcmapBase", "ftp://mirror");
        const char* const gmcmapFields[] = {"gmcmapAccount", "gmcmapCounter", "gmcmapBase"};
        for (const char* name : gmcmapFields) QVERIFY2(!field<QLineEdit>(&dialog, name)->isEnabled(), name);
        QVERIFY(!field<QLineEdit>(&dialog, "safecast-key")->isEnabled());
        QVERIFY(field<QLineEdit>(&dialog, "latitude")->isEnabled());
        tick(&dialog, "gmcmap");
        for (const char* name : gmcmapFields) QVERIFY2(field<QLineEdit>(&dialog, name)->isEnabled(), name);
        QVERIFY(!field<QLineEdit>(&dialog, "radmonUser")->isEnabled());
        tick(&dialog, "gmcmap", false);
        dialog.accept();
        QCOMPARE(dialog.result(), QDialog::Accepted);
    }

    // Every option of every output the window offers has its field and its label: one the
    // dialog cannot place fails here by name.
    void everyDeclaredOptionHasItsField() {
        PublishingDialog dialog(fallbackValues(), {});
        const auto secrets = dialog.secrets();
        for (const OutputDeclaration* output : windowOutputs()) {
            for (const auto& option : output->options) {
                const QString name = QString::fromStdString(option.settingsKey);
                const bool placed = isSecret(option) ? secrets.contains(name) : dialog.findChild<QWidget*>(name) != nullptr;
                QVERIFY2(placed, (output->name + ": --" + option.id).c_str());
                // Its label names it in the dialog and in what the dialog says is wrong.
                QVERIFY2(!option.label.russian.empty() && !option.label.english.empty(),
                         (output->name + ": --" + option.id + " has no label").c_str());
            }
        }
    }

    // The radmon password is given as kept so that its "saved" hint is measured as well. Widths
    // mean something only after the window is exposed and laid out.
    void everyHintFitsItsField() {
        PublishingDialog dialog(fallbackValues(), {QStringLiteral("radmon-password")});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* tabs = dialog.findChild<QTabWidget*>();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);  // a tab is laid out as it shows
            // Lets pending layout events run, or the widths read below could be those from before
            // the tab was shown.
            QCoreApplication::processEvents();
            for (const auto* edit : tabs->widget(i)->findChildren<QLineEdit*>()) {
                const int needed = edit->fontMetrics().horizontalAdvance(edit->placeholderText());
                // Eight pixels of the width are held back from the text: a field 200 wide passes
                // with a hint of up to 192.
                QVERIFY2(edit->placeholderText().isEmpty() || edit->width() - 8 >= needed,
                         qPrintable(edit->objectName() + QStringLiteral(": ") + QString::number(edit->width())));
            }
        }
    }

    // Every caption, box and button shows its whole text, on every tab.
    // Nothing on any tab is in the other language.
    void noTextIsCut_data() { test::eachLanguage(); }
    void noTextIsCut() {
        QFETCH(bool, english);
        const test::InLanguage in(english ? Language::English : Language::Russian);
        PublishingDialog dialog(fallbackValues(), {QStringLiteral("radmon-password")});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList cut = test::cutTexts(&dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        const QStringList foreign = test::foreignTexts(&dialog, english ? Language::English : Language::Russian, outputNames());
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
    }

    // Setting the meter's clock is off until asked for; asked, its period is kept in the
    // settings and comes back with them, as the station's choice --set-clock-every.
    void theClockIsSetOnlyWhenAskedAndTheChoiceIsKept() {
        const std::string id = MonitorStation::kSetClockEvery;
        PublishingDialog off(loadStation(monitorSettings()), {});
        QVERIFY(!field<QCheckBox>(&off, "setClock")->isChecked());
        QVERIFY(!field<QSpinBox>(&off, "setClockEvery")->isEnabled());
        // An unticked box leaves the key out altogether instead of storing a zero or an empty
        // period.
        QCOMPARE(off.values().count(id), 0u);
        tick(&off, "setClock");
        field<QSpinBox>(&off, "setClockEvery")->setValue(12);
        QCOMPARE(optionValue(off.values(), id), std::string("12"));
        {
            // The inner block destroys this QSettings, which writes out its pending changes,
            // before the station is loaded through another one.
            QSettings saved = monitorSettings();
            saveStation(saved, off.values());
        }
        const OptionValues loaded = loadStation(monitorSettings());
        QCOMPARE(optionValue(loaded, id), std::string("12"));
        PublishingDialog on(loaded, {});
        QVERIFY(field<QCheckBox>(&on, "setClock")->isChecked());
        QCOMPARE(field<QSpinBox>(&on, "setClockEvery")->value(), 12);
        tick(&on, "setClock", false);
        QSettings saved = monitorSettings();
        saveStation(saved, on.values());
        // saveStation() has to remove a key that the values no longer hold; otherwise the "12"
        // saved above would come back.
        QCOMPARE(loadStation(saved).count(id), 0u);
    }

    void aSecretInTheKeyringNeedsNoTypingAgain() {
        PublishingDialog dialog(fallbackValues(), {QStringLiteral("radmon-password")});
        tick(&dialog, "radmon");
        type(&dialog, "radmonUser", "u");
        QVERIFY(field<QLineEdit>(&dialog, "radmon-password")->placeholderText().startsWith(QStringLiteral("сохранён")));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.secrets().value(QStringLiteral("radmon-password")).typed, QString());
    }

    void secretsGoToTheKeyringAndNeverIntoTheSettings() {
        QMap<QString, QString> keyring;
        StationPanel panel;
        panel.secrets = std::make_unique<MemorySecretStore>(keyring);
        fillNextDialog(fillEverything);
        QCOMPARE(panel.choose(), QString());
        QCOMPARE(keyring.value(QStringLiteral("mqtt-password")), QLatin1String(kSecrets[0]));
        QCOMPARE(keyring.value(QStringLiteral("radmon-password")), QLatin1String(kSecrets[1]));
        QCOMPARE(keyring.value(QStringLiteral("safecast-key")), QLatin1String(kSecrets[2]));
        QCOMPARE(keyring.value(QStringLiteral("notify-url")), QStringLiteral("https://ntfy.sh/private-topic-4"));

        auto settings = monitorSettings();
        settings.sync();
        for (const QString& key : settings.allKeys()) {
            for (const char* secret : kSecrets) {
                QVERIFY2(!settings.value(key).toString().contains(QLatin1String(secret)), qPrintable(key));
            }
        }
#ifndef _WIN32  // there the settings are in the registry
        QFile file(settings.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QVERIFY(saved.contains("station7"));  // the file is the right one
        for (const char* secret : kSecrets) QVERIFY2(!saved.contains(secret), secret);
#endif

        // A run gets them back from the keyring.
        const OptionValues run = panel.starting();
        QCOMPARE(run.at("mqtt-password"), std::string(kSecrets[0]));
        QCOMPARE(run.at("radmon-password"), std::string(kSecrets[1]));
        QCOMPARE(run.at("safecast-key"), std::string(kSecrets[2]));
        QCOMPARE(run.at("notify"), std::string("https://ntfy.sh/private-topic-4"));
        QCOMPARE(optionNumber(run.at("latitude")), std::optional(50.11));
        QCOMPARE(run.at("radmon") + run.at("gmcmap") + run.at("safecast"), std::string("11"));

        // Shown again, the fields are empty; turning radmon off takes its password away.
        fillNextDialog([](PublishingDialog* d) {
            QCOMPARE(field<QLineEdit>(d, "radmon-password")->text(), QString());
            QCOMPARE(field<QLineEdit>(d, "notify-url")->text(), QString());
            tick(d, "radmon", false);
        });
        QCOMPARE(panel.choose(), QString());
        QVERIFY(!keyring.contains(QStringLiteral("radmon-password")));
        QCOMPARE(keyring.value(QStringLiteral("safecast-key")), QLatin1String(kSecrets[2]));
        const OptionValues again = panel.starting();
        QCOMPARE(again.at("radmon") + "|" + again.at("safecast"), std::string("|1"));
    }

    void withoutAKeyringNothingIsKeptAndTheUploadIsRefused() {
        QMap<QString, QString> keyring;
        StationPanel panel;
        panel.secrets = std::make_unique<MemorySecretStore>(keyring, false);
        fillNextDialog([](PublishingDialog* d) {
            tick(d, "radmon");
            type(d, "radmonUser", "station7");
            type(d, "radmon-password", kSecrets[1]);
        });
        const QString told = panel.choose();
        QVERIFY2(told.startsWith(QStringLiteral("Хранилище паролей недоступно (no keyring service): пароли и ключи для radmon.org не сохранены")),
                 qPrintable(told));
        auto settings = monitorSettings();
        for (const QString& key : settings.allKeys()) QVERIFY(!settings.value(key).toString().contains(QLatin1String(kSecrets[1])));

        QCOMPARE(panel.starting().at("radmon"), std::string());
        const auto rows = panel.findItems(QStringLiteral("radmon.org"), Qt::MatchExactly, 0);
        QCOMPARE(rows.size(), 1);
        QVERIFY2(rows.first()->text(1).startsWith(QStringLiteral("отказ: пароль или ключ не сохранён")),
                 qPrintable(rows.first()->text(1)));
    }

    // The real keyring: the Credential Manager under Wine, and where no Secret Service runs (as
    // in CI), a clear refusal rather than a hang or a copy kept elsewhere.
    void theSystemKeyringKeepsASecretOrSaysWhyNot() {
        const auto keyring = systemKeyring();
        const QString key = QStringLiteral("test-probe");
        QString why;
        // Either outcome passes, as long as it is consistent: a failed write must give a reason,
        // and the value must then be unreadable.
        if (!keyring->write(key, QStringLiteral("probe-value"), why)) {
            QVERIFY(!why.isEmpty());
            QVERIFY(!keyring->read(key, why));
            return;
        }
        QCOMPARE(keyring->read(key, why).value_or(QString()), QStringLiteral("probe-value"));
        // Writing an empty value forgets the secret. The read must then succeed with an empty
        // string; "unreadable" would appear only if the read itself failed.
        QVERIFY(keyring->write(key, {}, why));
        QCOMPARE(keyring->read(key, why).value_or(QStringLiteral("unreadable")), QString());
        qInfo("the keyring kept and forgot a secret");
    }

    // For an uninstall that removes the settings: every output's secret goes, nothing else.
    void forgettingTakesEverySecretOutOfTheKeyring() {
        QMap<QString, QString> kept{{QStringLiteral("another-programs-key"), QStringLiteral("x")}};
        MemorySecretStore store(kept);
        QString why;
        for (const auto& secret : stationSecrets()) store.write(QString::fromStdString(secret.option->settingsKey), QStringLiteral("s"), why);
        QCOMPARE(kept.size(), static_cast<qsizetype>(stationSecrets().size() + 1));
        QVERIFY(forgetSecrets(store, why));
        QCOMPARE(kept.keys(), QStringList{QStringLiteral("another-programs-key")});

        MemorySecretStore absent(kept, false);
        QVERIFY(!forgetSecrets(absent, why));
        QCOMPARE(why, MemorySecretStore::kNoService);
    }

    // In the Credential Manager an entry is named by its key alone: the key names the program,
    // and an earlier version's bare entry is moved there at its first read.
    void theCredentialManagersEntryNamesTheProgram() {
#ifndef _WIN32
        QSKIP("the Secret Service keeps the program's name beside the key");
#else
        const auto named = [](const wchar_t* target) {
            PCREDENTIALW found = nullptr;
            const bool there = CredReadW(target, CRED_TYPE_GENERIC, 0, &found);
            if (found) CredFree(found);
            return there;
        };
        QKeychain::WritePasswordJob earlier(QStringLiteral("Kestrion monitor"));
        earlier.setAutoDelete(false);
        earlier.setKey(QStringLiteral("test-move"));
        earlier.setTextData(QStringLiteral("kept before"));
        QEventLoop loop;
        connect(&earlier, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        earlier.start();
        loop.exec();
        QCOMPARE(earlier.error(), QKeychain::NoError);
        QVERIFY(named(L"test-move"));

        const auto keyring = systemKeyring();
        QString why;
        QCOMPARE(keyring->read(QStringLiteral("test-move"), why).value_or(QString()), QStringLiteral("kept before"));
        QVERIFY(named(L"Kestrion monitor/test-move"));
        QVERIFY(!named(L"test-move"));
        QCOMPARE(keyring->read(QStringLiteral("test-move"), why).value_or(QString()), QStringLiteral("kept before"));
        QVERIFY(keyring->write(QStringLiteral("test-move"), {}, why));
        QVERIFY(!named(L"Kestrion monitor/test-move"));
#endif
    }

    void speaksTheWindowsLanguage() {
        PublishingDialog dialog(fallbackValues(), {});
        QStringList texts;
        for (const auto* button : dialog.findChild<QDialogButtonBox*>()->buttons()) texts << button->text();
        texts.sort();  // their order is the platform's
        QCOMPARE(texts, QStringList({QStringLiteral("OK"), QStringLiteral("Отмена")}));
    }

    // news() takes the state as an int and finds the row by output name; "alerts" is shown under
    // its Russian caption, while the other names appear as they are.
    void theStateOfEachOutputIsShown() {
        StationPanel panel;
        panel.started(QStringLiteral("MQTT"));
        panel.news(QStringLiteral("radmon.org"), int(OutputNews::State::Working), {});
        panel.news(QStringLiteral("alerts"), int(OutputNews::State::Failing), QStringLiteral("notify: \"x\" did not reach"));
        panel.news(QStringLiteral("gmcmap.com"), int(OutputNews::State::Paused), QStringLiteral("3 failures"));
        const auto state = [&](const QString& name) { return panel.findItems(name, Qt::MatchExactly, 0).value(0)->text(1); };
        QCOMPARE(state(QStringLiteral("MQTT")), QStringLiteral("запущено, успехов пока нет"));
        // Only the start is compared because the time of the last success follows.
        QVERIFY(state(QStringLiteral("radmon.org")).startsWith(QStringLiteral("работает, последний успех в ")));
        QCOMPARE(state(QStringLiteral("Оповещения")), QStringLiteral("сбой: notify: \"x\" did not reach"));
        QCOMPARE(state(QStringLiteral("gmcmap.com")), QStringLiteral("пауза: 3 failures"));
        // A success after a failure clears it.
        panel.news(QStringLiteral("alerts"), int(OutputNews::State::Working), {});
        QVERIFY(state(QStringLiteral("Оповещения")).startsWith(QStringLiteral("работает")));
    }
};

}  // namespace kestrion

// Supplies main() with the application object the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(kestrion::PublishingDialogTest)
#include "publishing_dialog_test.moc"
