#include "shell/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "../protocol/sample_reply.h"
#include "../serial/fake_serial_channel.h"
#include "modal_closer.h"
#include "protocol/cp1251_text.h"
#include "settings/general_settings.h"
#include "settings/meter_values.h"
#include "serial/port_names.h"
#include "widgets/look.h"
#include "widgets/section_panel.h"
#include "widgets/shown_texts.h"
#include "widgets/text_fit.h"

namespace kestrion {

// What the box adds where no port is picked or the picked one does not open, as it shows.
const QString kFoundAtStart =
    QStringLiteral("Порты ищутся при запуске программы: если прибор подключён позже, перезапустите её.");

struct NoSettleWait final : SettleWait {
    void wait() override {}
};

std::string replyWithThreshold(const std::string& threshold) {
    auto fields = sampleFields();
    fields[0] = threshold;
    return completeReply(fields);
}

class MainWindowTest : public QObject {
    Q_OBJECT

    FakeSerialChannel* device = nullptr;
    FakeSerialChannel* probe = nullptr;
    std::unique_ptr<TClassMainForm_137CA10> window;

    QLabel* value(const std::string& target) const {
        return window->findChild<QLabel*>(QString::fromStdString("value:" + target));
    }
    QList<QLabel*> values() const {
        return window->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^value:")));
    }
    QString log() const { return window->findChild<QPlainTextEdit*>(QStringLiteral("exchangeLog"))->toPlainText(); }
    void refresh() const { window->findChild<QPushButton*>(QStringLiteral("refreshButton"))->click(); }
    // Selects "Port 100"; the meter has not answered yet, so the warning is closed.
    void selectSilentMeter() const {
        closeNextModal();
        window->findChild<QListWidget*>(QStringLiteral("portList"))->setCurrentRow(1);
    }

private slots:
    void init() {
        qputenv("KESTRION_DEV_DIR", "/nonexistent/kestrion-test");
        auto d = std::make_unique<FakeSerialChannel>();
        auto p = std::make_unique<FakeSerialChannel>();
        device = d.get();
        probe = p.get();
        device->existing = {serialDeviceName(100)};
        probe->existing = {serialDeviceName(3), serialDeviceName(100)};
        window = std::make_unique<TClassMainForm_137CA10>(
            TClassMainForm_137CA10::Link{std::move(d), std::move(p), std::make_unique<NoSettleWait>()});
        window->startUp();
    }
    void cleanup() { window.reset(); }

    void startsHiddenWithFixedSizeAndEveryValueNotAvailable() {
        QVERIFY(!window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("-=Kestrion=-"));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(values().size(), 46);
        for (const auto* label : values()) QCOMPARE(label->text(), QStringLiteral("n/a"));
        QVERIFY(device->calls.empty());  // nothing is sent at start-up
    }

    void portListShowsDiscoveredPortsWithDeviceTooltips() {
        auto* list = window->findChild<QListWidget*>(QStringLiteral("portList"));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Port 3"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("Port 100"));
        QCOMPARE(list->item(1)->toolTip(), QString::fromStdString(serialDeviceName(100)));
        QVERIFY(list->selectedItems().isEmpty());
    }

    void focusingThePortListStartsNoExchange() {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->findChild<QListWidget*>(QStringLiteral("portList"))->setFocus(Qt::TabFocusReason);
        QVERIFY(device->calls.empty());
    }

    void completeReplySetsEveryValue() {
        device->reply = completeReply();
        window->findChild<QListWidget*>(QStringLiteral("portList"))->setCurrentRow(1);  // selecting refreshes
        for (const auto* label : values()) QVERIFY2(label->text() != QStringLiteral("n/a"), qPrintable(label->objectName()));
        QCOMPARE(value("background")->text(), QStringLiteral("15 мкР/ч"));
        QCOMPARE(value("settings/25")->text(), QStringLiteral("500 мА"));
        QCOMPARE(value("time-date/2")->text(), QStringLiteral("пятница"));
    }

    // Every caption, value and button shows its whole text, before a reading and after one.
    void noTextIsCut_data() { test::eachLanguage(); }
    // Nothing the window says is in the other language, the meter's decoded values included;
    // what the meter sent (its digits) stays as sent.
    void noTextIsCut() {
        QFETCH(bool, english);
        const test::InLanguage in(english ? Language::English : Language::Russian);
        init();  // the window anew, in that language
        window->show();
        QVERIFY2(test::cutTexts(window.get()).isEmpty(), qPrintable(test::cutTexts(window.get()).join('\n')));
        device->reply = completeReply();
        window->findChild<QListWidget*>(QStringLiteral("portList"))->setCurrentRow(1);
        QVERIFY2(test::cutTexts(window.get()).isEmpty(), qPrintable(test::cutTexts(window.get()).join('\n')));
        const QStringList foreign = test::foreignTexts(window.get(), english ? Language::English : Language::Russian);
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
        if (!english) return;
        QCOMPARE(value("settings/28")->text(), QStringLiteral("45 µR/h"));
        QCOMPARE(value("alarm-clock/1")->text(), QStringLiteral("once"));
    }

#ifdef KESTRION_GLOSSARY
    // The glossary (docs/glossary.md) gives each caption, button and list of the window with
    // its English, as the two windows show them side by side.
    void theGlossaryHasEveryCaptionWithItsEnglish() {
        const auto texts = [this](Language language) {
            const test::InLanguage in(language);
            init();
            QStringList shown;
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if (w->objectName().startsWith(QStringLiteral("value:"))) continue;
                if (auto* label = qobject_cast<QLabel*>(w)) shown << label->text();
                if (auto* button = qobject_cast<QAbstractButton*>(w)) shown << button->text();
                if (auto* group = qobject_cast<QGroupBox*>(w)) shown << group->title();
                if (auto* list = qobject_cast<QComboBox*>(w)) {
                    shown << list->currentText();
                    for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
                }
            }
            return shown;
        };
        const QStringList russian = texts(Language::Russian), english = texts(Language::English);
        QCOMPARE(russian.size(), english.size());
        QFile file(QStringLiteral(KESTRION_GLOSSARY));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString glossary = QString::fromUtf8(file.readAll());
        QStringList missing;
        for (qsizetype i = 0; i < russian.size(); ++i) {
            const QString ru = russian[i].simplified(), en = english[i].simplified();
            const QString row = QStringLiteral("| %1 | %2 |").arg(ru, en);
            if (ru != en && !glossary.contains(row) && !missing.contains(row)) missing << row;
        }
        for (const auto& row : missing) qInfo().noquote() << row;  // whole, where QVERIFY2 would cut them short
        QVERIFY2(missing.isEmpty(), "rows missing from docs/glossary.md, above");
    }
#endif

    // The meter sends up to five digits; the figure shrinks to fit the window whole, and a short
    // one after it is back at full size.
    void backgroundFigureShowsWholeWithinTheWindow_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("fullSize");
        QTest::newRow("one digit") << QStringLiteral("8") << true;
        QTest::newRow("five digits") << QStringLiteral("00015") << false;
        QTest::newRow("widest") << QStringLiteral("99999") << false;
    }
    void backgroundFigureShowsWholeWithinTheWindow() {
        QFETCH(QString, field);
        QFETCH(bool, fullSize);
        auto fields = sampleFields();
        fields[31] = "99999";
        device->reply = completeReply(fields);
        window->findChild<QListWidget*>(QStringLiteral("portList"))->setCurrentRow(1);
        fields[31] = field.toStdString();
        device->reply = completeReply(fields);
        refresh();
        const QLabel* figure = value("background");
        QCOMPARE(figure->text(), field + QStringLiteral(" мкР/ч"));
        QVERIFY2(figure->geometry().right() < window->width() - 2, qPrintable(QString::number(figure->geometry().right())));  // clear of the edge
        QVERIFY(figure->fontMetrics().horizontalAdvance(figure->text()) <= figure->width());
        QCOMPARE(figure->font().pointSizeF() == look::readoutFont().pointSizeF(), fullSize);
    }

    // No frame line or caption of a panel crosses or touches any of its controls or labels,
    // also once the values have widened their labels.
    void panelFramesRunClearOfEveryControl() {
        device->reply = completeReply();
        window->findChild<QListWidget*>(QStringLiteral("portList"))->setCurrentRow(1);
        const auto panels = window->findChildren<SectionPanel*>();
        QCOMPARE(panels.size(), 8);
        for (const auto* panel : panels) {
            const QRect frame = panel->frameRect();
            // The etched line is two pixels wide; a control must keep a pixel from it.
            const QRect inside = frame.adjusted(3, 3, -4, -4);
            for (const auto* child : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                // A label is as wide as its text, and the meter pads its last field with spaces.
                QRect drawn = child->geometry();
                if (const auto* label = qobject_cast<const QLabel*>(child)) {
                    drawn.setWidth(label->fontMetrics().horizontalAdvance(label->text().trimmed()));
                }
                const auto shown = [](const QRect& r) {
                    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
                };
                const QString where = QString::fromLatin1(panel->metaObject()->className()) + QStringLiteral(": ") + child->objectName() +
                                      QStringLiteral(" at ") + shown(drawn) + QStringLiteral(", inside ") + shown(inside) +
                                      QStringLiteral(", caption ") + shown(panel->captionRect());
                QVERIFY2(inside.contains(drawn), qPrintable(where));
                QVERIFY2(!panel->captionRect().intersects(drawn), qPrintable(where));
            }
        }
    }

    void shortReplyChangesOnlyItsDisplays() {
        selectSilentMeter();
        device->reply = "5:";
        const auto box = closeNextModal();
        refresh();
        QVERIFY(box->shown);  // 2 bytes are no complete reply
        for (const auto* label : values()) {
            if (label->objectName() == QStringLiteral("value:settings/28")) QCOMPARE(label->text(), QStringLiteral("5 мкР/ч"));
            else QCOMPARE(label->text(), QStringLiteral("n/a"));
        }
    }

    // A laptop's 1366×768 at 125 % is 1093×614, less the taskbar: the fixed layout sits in a
    // scroll area inside that, and every control can be reached. A screen it fits changes nothing.
    void fitsASmallScreenWithEveryControlReachable() {
        const QRect small(0, 0, 1093, 574);
        window->fitInto(small);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY2(window->y() >= small.y() && window->height() < small.height(), qPrintable(QString::number(window->y())));
        auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("fit"));
        QVERIFY(scroll);
        for (const char* name : {"portList", "refreshButton", "writeSettings", "saveAlarm", "setupDate"}) {
            auto* control = window->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(control, name);
            scroll->ensureWidgetVisible(control);
            QCoreApplication::processEvents();
            QVERIFY2(control->isVisible() && !control->visibleRegion().isEmpty(), name);
        }

        // 1366×768 at 100 %: too low, wide enough. It scrolls up and down only, every frame whole.
        init();
        window->fitInto(QRect(0, 0, 1366, 728));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* tall = window->findChild<QScrollArea*>(QStringLiteral("fit"));
        QVERIFY(tall);
        QCoreApplication::processEvents();
        QVERIFY(tall->verticalScrollBar()->isVisible());
        QVERIFY(!tall->horizontalScrollBar()->isVisible());

        init();
        window->fitInto(QRect(0, 0, 1920, 1040));
        QVERIFY(!window->findChild<QScrollArea*>(QStringLiteral("fit")));
        QCOMPARE(window->size(), QSize(731, 755));
    }

    void refreshWithoutPortWarnsAndLeavesLogAlone() {
        const auto box = closeNextModal();
        refresh();
        QVERIFY(box->shown);
        QCOMPARE(box->title, QStringLiteral("Внимание!"));
        QCOMPARE(box->icon, QMessageBox::Critical);
        QCOMPARE(box->text, QStringLiteral("Не удалось подключиться к устройству.\nПроверьте \n- правильность настроек\n"
                                           "- надежность подключения \n- исправность оборудования"));
        QCOMPARE(box->informative, QStringLiteral("порт не выбран: выберите в списке порт прибора\n") + kFoundAtStart);
        QCOMPARE(log(), QString());
        const auto commandLog = window->findChild<QPlainTextEdit*>(QStringLiteral("commandLog"))->toPlainText();
        QCOMPARE(commandLog, QStringLiteral("g\n"));  // the sent text is logged all the same
    }

    // The box keeps its text and says why below it, where the cause is known.
    void failedRefreshSaysTheCause() {
        selectSilentMeter();
        struct Case { const char* name; std::optional<std::string> reply; bool opens; QString cause; };
        const Case cases[] = {
            {"silent meter", std::string(), true, QStringLiteral("прибор не отвечает; включён ли он?")},
            {"short reply", std::string("5:"), true, QStringLiteral("неполный ответ: 2 из 233 байт")},
            {"233 bytes of noise", std::string(233, 'x'), true,
             QStringLiteral("это не ответ о состоянии: в нём нет нужных полей (на порту другое устройство или не та скорость?)")},
            {"no longer opens", std::nullopt, false,
             QStringLiteral("нет доступа: вам нельзя открыть %1\n").arg(QString::fromStdString(serialDeviceName(100))) +
                 kFoundAtStart},
        };
        for (const auto& c : cases) {
            device->reply = c.reply;
            if (!c.opens) {
                device->existing.clear();
                device->openError = {FailureKind::PermissionDenied, 13, "Permission denied"};
            }
            const auto box = closeNextModal();
            refresh();
            QVERIFY2(box->shown, c.name);
            QVERIFY2(box->text.startsWith(QStringLiteral("Не удалось подключиться")), c.name);
            QCOMPARE(box->informative, c.cause);
        }
    }

    // A frame that never left the PC is told, and still listed in the command log.
    void frameThatWasNotSentShowsTheWarning() {
        struct Case { const char* name; bool pickPort; std::optional<std::size_t> writeLimit; QString cause; };
        const Case cases[] = {
            {"no port picked", false, std::nullopt,
             QStringLiteral("порт не выбран: выберите в списке порт прибора\n") + kFoundAtStart},
            {"write cut short", true, 10, QStringLiteral("устройство не приняло весь текст вовремя")},
        };
        for (const auto& c : cases) {
            init();
            if (c.pickPort) selectSilentMeter();
            device->writeLimit = c.writeLimit;
            const auto box = closeNextModal();
            window->findChild<QPushButton*>(QStringLiteral("writeSettings"))->click();
            QVERIFY2(box->shown, c.name);
            QVERIFY(box->text.startsWith(QStringLiteral("Не удалось подключиться")));
            QCOMPARE(box->informative, c.cause);
            const auto commandLog = window->findChild<QPlainTextEdit*>(QStringLiteral("commandLog"))->toPlainText();
            QVERIFY2(commandLog.startsWith(QStringLiteral("s045")), c.name);
        }
        device->writeLimit.reset();
        selectSilentMeter();
        const auto box = closeNextModal();
        window->findChild<QPushButton*>(QStringLiteral("writeSettings"))->click();
        QVERIFY(!box->shown);  // sent whole: a frame has no answer to wait for
    }

    // Writing all twenty settings must not silently undo what the meter was set to.
    void writeWarnsBeforeOverwritingSettingsTheUserDidNotSet() {
        selectSilentMeter();
        const auto writeButton = [this] { return window->findChild<QPushButton*>(QStringLiteral("writeSettings")); };
        const auto framesSent = [this] {
            return std::count_if(device->calls.begin(), device->calls.end(),
                                 [](const std::string& c) { return c.rfind("write s", 0) == 0; });
        };
        // A meter that differs from the editor's start-up values in threshold 60 (45) and
        // particle sound off (on) only.
        auto fields = sampleFields();
        fields[0] = "60";
        fields[51] = "0";
        fields[29] = "1";  // flashlight 33, alarm signal "звук", charge current 100, as at start-up
        fields[52] = "1";
        fields[54] = "0";
        device->reply = completeReply(fields);
        refresh();

        auto box = closeNextModal(QStringLiteral("Отмена"));
        writeButton()->click();
        QVERIFY(box->shown);
        QCOMPARE(box->title, QStringLiteral("Внимание!"));
        QCOMPARE(box->defaultButton, QStringLiteral("Отмена"));
        QCOMPARE(box->text, QStringLiteral("Запись изменит настройки, которые вы не задавали:\n"
                                           "Порог тревоги, мкР/ч: в устройстве 60, будет 45\n"
                                           "Озвучивание частиц: в устройстве выключено, будет включено"));
        QCOMPARE(framesSent(), 0);

        box = closeNextModal(QStringLiteral("Записать всё равно"));
        writeButton()->click();
        QVERIFY(box->shown);
        QCOMPARE(framesSent(), 1);
        QVERIFY(std::find(device->calls.begin(), device->calls.end(),
                          "write s0450010020100050010020800050701023300031003900420011003835") != device->calls.end());

        // What the user set himself is not asked about; the box goes once nothing else would change.
        auto* sound = window->findChild<QCheckBox*>(QStringLiteral("setting17"));
        sound->click();
        auto* threshold = window->findChild<QLineEdit*>(QStringLiteral("setting1"));
        threshold->setText(QStringLiteral("70"));
        QTest::keyClick(threshold, Qt::Key_Return);
        box = closeNextModal();
        writeButton()->click();
        QVERIFY(!box->shown);
        QCOMPARE(framesSent(), 2);
    }

    // After a refresh the guard can keep what the meter reported: the frame carries the one
    // setting the user changed and, for the nineteen others, the meter's own values.
    void writeCanKeepTheMetersValues() {
        selectSilentMeter();
        auto fields = sampleFields();
        fields[0] = "60";  // threshold 60, where the editor starts at 45
        fields[51] = "0";  // particle sound off, where it starts on
        device->reply = completeReply(fields);
        refresh();
        auto* contrast = window->findChild<QLineEdit*>(QStringLiteral("setting10"));
        contrast->setText(QStringLiteral("50"));
        QTest::keyClick(contrast, Qt::Key_Return);

        auto box = closeNextModal(QStringLiteral("Записать только изменённые"));
        window->findChild<QPushButton*>(QStringLiteral("writeSettings"))->click();
        QVERIFY(box->shown);
        auto meter = readMeterValues(completeReply(fields))->settings;
        std::array<std::string, kSettingCount> expected;
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = *meter[i];
        expected[9] = "050";
        QVERIFY2(std::find(device->calls.begin(), device->calls.end(), "write " + settingsFrame(expected)) !=
                     device->calls.end(),
                 qPrintable(QString::fromStdString(device->calls.back())));
    }

    // A write that went out whole is what the meter holds: the same values again ask nothing,
    // even when the meter answered nothing complete in between.
    void secondWriteOfTheSameValuesAsksNothing() {
        selectSilentMeter();
        device->reply = replyWithThreshold("60");
        refresh();
        auto box = closeNextModal(QStringLiteral("Записать всё равно"));
        window->findChild<QPushButton*>(QStringLiteral("writeSettings"))->click();
        QVERIFY(box->shown);

        device->reply = "";
        box = closeNextModal();
        window->findChild<QPushButton*>(QStringLiteral("writeSettings"))->click();
        QVERIFY(!box->shown);
    }

    // A setting the meter reports as not valid would be overwritten blindly: it is listed too.
    void settingReportedAsNotValidIsListed() {
        selectSilentMeter();
        auto fields = sampleFields();
        fields[0] = "4x";
        device->reply = completeReply(fields);
        refresh();
        const auto box = closeNextModal(QStringLiteral("Отмена"));
        window->findChild<QPushButton*>(QStringLiteral("writeSettings"))->click();
        QVERIFY(box->shown);
        QVERIFY2(box->text.contains(QStringLiteral("Порог тревоги, мкР/ч: в устройстве не прочитано, будет 45")),
                 qPrintable(box->text));
    }

    void noGuardWithoutACompleteReply() {
        selectSilentMeter();
        device->reply = "60:";
        closeNextModal();
        refresh();
        const auto box = closeNextModal();
        window->findChild<QPushButton*>(QStringLiteral("writeSettings"))->click();
        QVERIFY(!box->shown);
    }

    void logHoldsRepliesNewestFirst() {
        selectSilentMeter();
        for (const char* t : {"1", "2", "3"}) {
            device->reply = replyWithThreshold(t);
            refresh();
        }
        const QStringList lines = log().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 5);  // three replies, the selection's empty one, and the end
        QVERIFY(lines[0].startsWith(QStringLiteral("3:14")));
        QVERIFY(lines[1].startsWith(QStringLiteral("2:14")));
        QVERIFY(lines[2].startsWith(QStringLiteral("1:14")));
    }

    void deviceTextIsShownLiterallyAndWidensItsLabel() {
        selectSilentMeter();
        QLabel* label = value("alarms/3");
        const int before = label->width();
        device->reply = "45:14:05:01:02:120:<b>x</b> and a long text after it:";
        closeNextModal();
        refresh();
        QCOMPARE(label->text(), QStringLiteral("<b>x</b> and a long text after it"));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(label->width() > before);
        QVERIFY(label->width() >= label->sizeHint().width());
    }
};

}  // namespace kestrion

QTEST_MAIN(kestrion::MainWindowTest)
#include "main_window_test.moc"
