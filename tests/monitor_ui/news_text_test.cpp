// What the outputs tell, as the window's list words it: in the window's language whatever
// happened, with the facts (servers, files, counts, what a server said) as they came.
#include <QRegularExpression>
#include <cerrno>
#include <QtTest>

#include "exporters/alerts/alert_words.h"
#include "exporters/influx/influx_words.h"
#include "exporters/maps/map_words.h"
#include "exporters/mqtt/mqtt_words.h"
#include "monitor_ui/news_text.h"
#include "monitor_ui/option_text.h"
#include "widgets/shown_texts.h"

namespace kestrion {

class NewsTextTest : public QObject {
    Q_OBJECT

private slots:
    void eachEventIsToldInTheLanguageWithItsFacts_data() { test::eachLanguage(); }
    void eachEventIsToldInTheLanguageWithItsFacts() {
        QFETCH(bool, english);
        const test::InLanguage in(english ? Language::English : Language::Russian);
        using E = OutputNews::Event;
        using K = UploadProblem::Kind;
        const UploadProblem said{.kind = K::Status, .status = 503, .said = "busy now"};
        const struct {
            OutputNews news;
            QStringList facts;
        } cases[] = {
            {{.words = &kMqttNoClient}, {}},
            {{.words = &kMqttNoLastWill, .cause = "out of memory"}, {"out of memory"}},
            {{.words = &kMqttTls, .cause = "bad file"}, {"bad file"}},
            {{.words = &kMqttConnected, .where = "broker:1883", .count = 7}, {"broker:1883", "7"}},
            {{.words = &kMqttNoLink, .where = "broker:1883", .cause = "refused"}, {"broker:1883", "refused"}},
            {{.state = OutputNews::State::Refused, .words = &kMqttRefused, .where = "broker:1883", .cause = "not authorised"},
             {"broker:1883", "not authorised"}},
            {{.words = &kMqttStateDropped, .cause = "too big"}, {"too big"}},
            {{.event = E::RecordingAgain, .where = "/data/week.csv"}, {"/data/week.csv"}},
            {{.event = E::CannotRecord, .file = {.kind = FileError::Kind::System, .path = "/data/week.csv", .code = ENOSPC}},
             {"/data/week.csv"}},
            {{.event = E::CannotRecord, .file = {.kind = FileError::Kind::NotOurs, .path = "/data/w.csv", .found = "t,x", .ours = "time"}},
             {"/data/w.csv", "t,x", "time"}},
            {{.words = &kAlertNotSent, .where = "https://ntfy.sh", .what = "Rise", .problem = said},
             {"https://ntfy.sh", "Rise", "503", "busy now"}},
            {{.words = &kAlertsNotSent, .count = 2}, {"2"}},
            {{.words = &kUploadsNotSent, .where = "gmcmap.com", .count = 3}, {"gmcmap.com", "3"}},
            {{.words = &kUploadsWork, .where = "gmcmap.com"}, {"gmcmap.com"}},
            {{.words = &kUploadWorksAgain, .where = "gmcmap.com"}, {"gmcmap.com"}},
            {{.words = &kUploadFailed, .where = "radmon.org", .problem = said}, {"radmon.org", "503", "busy now"}},
            {{.words = &kUploadPaused, .where = "radmon.org", .problem = said, .count = 3, .periods = 20},
             {"radmon.org", "busy now", "3", "20"}},
            {{.words = &kUploadRefused, .where = "Safecast", .problem = {.kind = K::Own, .status = 401, .words = &kKeyRefused}},
             {"Safecast", "401"}},
            {{.words = &kUploadRefused, .where = "radmon.org", .problem = {.kind = K::Own, .said = "Incorrect", .words = &kLoginRefused}},
             {"radmon.org", "Incorrect"}},
            {{.words = &kUploadRefused, .where = "gmcmap.com", .problem = {.kind = K::Own, .words = &kAccountUnknown}}, {"gmcmap.com"}},
            {{.words = &kUploadRefused, .where = "gmcmap.com", .problem = {.kind = K::Own, .words = &kCounterUnknown}}, {"gmcmap.com"}},
            {{.words = &kUploadRefused, .where = "Safecast", .problem = {.kind = K::Own, .said = "lat: big", .words = &kFieldsRejected}},
             {"Safecast", "lat: big"}},
            {{.words = &kInfluxWritingAgain, .where = "http://db:8086", .count = 4}, {"http://db:8086", "4"}},
            {{.words = &kInfluxAway, .where = "http://db:8086", .problem = {.kind = K::TooLong, .limit = 256}, .count = 10},
             {"http://db:8086", "256", "10"}},
            {{.words = &kInfluxAway, .where = "http://db:8086", .problem = {.kind = K::RequestFailed, .said = "Canceled"}, .count = 10},
             {"http://db:8086", "Canceled", "10"}},
            {{.words = &kInfluxRefused, .where = "http://db:8086", .problem = {.kind = K::Own, .status = 401, .words = &kInfluxTokenRefused}},
             {"http://db:8086", "401"}},
            {{.words = &kInfluxRefused, .where = "http://db:8086", .problem = {.kind = K::Own, .status = 404, .words = &kInfluxNoSuchPlace}},
             {"http://db:8086", "404"}},
            {{.words = &kInfluxRefused, .where = "http://db:8086", .problem = {.kind = K::Own, .status = 400, .words = &kInfluxPointsRefused}},
             {"http://db:8086", "400"}},
            {{.words = &kInfluxNotWritten, .where = "http://db:8086", .count = 5}, {"http://db:8086", "5"}},
            {{.words = &kInfluxCaughtUp, .where = "http://db:8086", .what = "/var/lib/r.csv", .count = 612},
             {"http://db:8086", "/var/lib/r.csv", "612"}},
        };
        const QRegularExpression cyrillic(QStringLiteral("[\u0400-\u04FF]"));
        // Names and terms that stand in either language.
        const QRegularExpression names(QStringLiteral("\\b(MQTT|TLS|HTTP|API|InfluxDB|Safecast|radmon\\.org|Account|Geiger|"
                                                      "Counter|ID|ERR[12]|db|org|bucket)\\b"));
        for (const auto& c : cases) {
            const QString text = newsText(c.news);
            const QString what = QString::fromStdString(describeNews(c.news));
            QVERIFY2(!text.isEmpty(), qPrintable(what));
            QVERIFY2(text.contains(cyrillic) != english, qPrintable(text));
            QString rest = text;
            for (const QString& fact : c.facts) {
                QVERIFY2(text.contains(fact), qPrintable(fact + " in " + text));
                rest.remove(fact);
            }
            if (english) continue;
            rest.remove(names);
            QVERIFY2(!rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))), qPrintable(text));
        }
        QCOMPARE(newsText({}), QString());
        // Every problem is worded, whatever event carries it.
        for (int k = int(K::NoConnection); k < int(K::Own); ++k) {
            const QString text = problemText({.kind = K(k), .status = 500, .said = "x", .limit = 1});
            QVERIFY2(text.contains(cyrillic) != english || K(k) == K::Status, qPrintable(text));
        }
    }

    // Why an output did not start, and what a value breaks, as the dialog says it too.
    void whyAnOutputDidNotStartIsToldInTheLanguage_data() { test::eachLanguage(); }
    void whyAnOutputDidNotStartIsToldInTheLanguage() {
        QFETCH(bool, english);
        const test::InLanguage in(english ? Language::English : Language::Russian);
        const QRegularExpression cyrillic(QStringLiteral("[\u0400-\u04FF]"));
        const OutputOption latitude{.id = "latitude", .kind = OptionKind::Number, .low = -90, .high = 90};
        const struct {
            StartFailure failure;
            QStringList facts;
        } cases[] = {
            {{.kind = StartFailure::CannotListen, .where = "127.0.0.1:9632"}, {"127.0.0.1:9632"}},
            {{.kind = StartFailure::CannotOpen, .file = {.kind = FileError::Kind::NoReader, .path = "/tmp/fifo"}}, {"/tmp/fifo"}},
            {{.kind = StartFailure::Stale, .stale = {OptionProblem::OutOfRange, "latitude"}, .option = &latitude}, {"-90", "90"}},
            {{.kind = StartFailure::Stale, .stale = {OptionProblem::Missing, "latitude"}, .option = &latitude}, {}},
            {{.kind = StartFailure::Stale, .stale = {OptionProblem::Wrong, "mqtt-ca", OptionRule::NoSuchFile, "/no/ca.pem"},
              .option = &latitude},
             {"/no/ca.pem"}},
        };
        for (const auto& c : cases) {
            const QString text = startFailureText(c.failure);
            QVERIFY2(text.contains(cyrillic) != english, qPrintable(text));
            for (const QString& fact : c.facts) QVERIFY2(text.contains(fact), qPrintable(fact + " in " + text));
        }
        for (int r = int(OptionRule::HostPort); r <= int(OptionRule::NoSuchFile); ++r) {
            const QString text = optionProblemText({OptionProblem::Wrong, "listen", OptionRule(r), "/x"}, latitude);
            QVERIFY2(text.contains(cyrillic) != english, qPrintable(text));
        }
    }
};

}  // namespace kestrion

QTEST_MAIN(kestrion::NewsTextTest)
#include "news_text_test.moc"
