#include "shell/main_window.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <iostream>

#include "protocol/reading_failure.h"
#include "serial/failure_cause.h"
#include "serial/port_names.h"
#include "widgets/failure_text.h"
#include "widgets/fit_scroll_area.h"
#include "widgets/look.h"
#include "widgets/port_tooltip.h"
#include "widgets/program_icon.h"
#include "widgets/ui_language.h"
#include "widgets/warning_box.h"

namespace kestrion {
namespace {

// The design size is the outer size of a Windows window with a thin frame; Qt sizes the
// client area, which is that less a 3-pixel border and a 22-pixel title bar.
constexpr QSize kOuterSize{737, 783};
// 737 - 2 * 3 = 731 wide, and 783 - 22 - 2 * 3 = 755 high.
constexpr QSize kClientSize{731, 755};
constexpr auto kTickInterval = std::chrono::milliseconds(1000);

// An exchange blocks the event loop for at least 800 ms; the cursor says so meanwhile.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each one set must be restored exactly once. The
    // destructor does that on every way out, and copying is deleted because a copy would restore a
    // second time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Shown when a refresh brings back no complete status reply, or a frame does not leave the PC.
QString connectionWarning() {
    return Texts::tr("Не удалось подключиться к устройству.\n"
                     "Проверьте \n"
                     "- правильность настроек\n"
                     "- надежность подключения \n"
                     "- исправность оборудования");
}

}  // namespace

TClassMainForm_137CA10::TClassMainForm_137CA10(Link link)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      link_(std::move(link)),
      closeTimer_([this] { exchange_.closeTimerExpired(); }),
      exchange_(*link_.device, *link_.settle, closeTimer_,
                [this] { return serialDeviceName(selection_.portNumber()); }),
      readout_(this) {
    setWindowTitle(QStringLiteral("-=Kestrion=-"));
    setWindowIcon(programIcon());
    setFont(look::windowFont());
    setFixedSize(kClientSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - kOuterSize.width()) / 2, area.y() + (area.height() - kOuterSize.height()) / 2);
    }

    look::makeLabel(this, Texts::tr("Доступные порты"), {5, 5, 97, 17}, look::controlFont());
    portList_ = new QListWidget(this);
    look::styleControl(portList_, {5, 20, 105, 85});
    portList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    portList_->setObjectName(QStringLiteral("portList"));
    // Selection, not the current item: the list makes its first item current when it
    // merely gets the focus, and that must not start an exchange.
    connect(portList_, &QListWidget::itemSelectionChanged, this, [this] {
        const auto selected = portList_->selectedItems();
        if (!selected.isEmpty()) selectPort(selected.front()->text());
    });

    look::makeLabel(this, Texts::tr("Параметры порта: 115200 бод, 8N1"), {120, 5, 184, 17}, look::controlFont());
    exchangeLog_ = new LogView(this, {120, 20, 300, 85}, "exchangeLog");

    auto* refreshButton = new QPushButton(Texts::tr("Обновить данные"), this);
    look::styleControl(refreshButton, {425, 20, 125, 85});
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    connect(refreshButton, &QPushButton::clicked, this, &TClassMainForm_137CA10::refresh);

    timeDateSetup_ = new TClassChildGroupBox_13E94A0(this);
    alarmClockSetup_ = new TClassChildGroupBox_13E9760(this);
    alarms_ = new TClassChildGroupBox_13E9970(this);
    timeDate_ = new TClassChildGroupBox_13E9AD0(this);
    alarmClock_ = new TClassChildGroupBox_13E9B80(this);
    climate_ = new TClassChildGroupBox_13E9C30(this);
    settings_ = new TClassChildGroupBox_13E9CE0(this);
    generalSettings_ = new TClassChildGroupBox_13E9D90(this);

    const auto send = [this](const std::string& frame) {
        const auto result = exchange(frame);
        // A frame that never left the PC is not passed over in silence.
        const bool whole = result.portOpen && result.written == frame.size();
        if (!whole) showWarning(this, connectionWarning(), failureCause(result));
        return whole;
    };
    timeDateSetup_->onFrame = send;
    alarmClockSetup_->onFrame = send;
    generalSettings_->onFrame = send;
    exchange_.onReply = [this](const std::string& reply) { showReply(reply); };
    exchange_.onSent = [this](const std::string& text) { generalSettings_->logSent(text); };

    tick_.setInterval(kTickInterval);
    connect(&tick_, &QTimer::timeout, this, [this] {
        timeDateSetup_->tick();
        alarmClockSetup_->tick();
    });
    tick_.start();
}

// Meant to run once, since a second call would append the same ports to the list again. Adding
// items selects none of them, so no exchange starts here.
void TClassMainForm_137CA10::startUp() {
    const auto ports = discoverPorts(*link_.probe);
    for (const auto& port : ports) {
        auto* item = new QListWidgetItem(QString::fromStdString(port.text), portList_);
        item->setToolTip(portToolTip(port));
    }
    // An empty list says nothing of why; a user who starts us from a terminal learns it there.
    if (ports.empty()) {
        for (const auto& candidate : inspectPorts(*link_.probe)) {
            if (!candidate.error) continue;
            std::cerr << "kestrion: " << candidate.deviceName << ": "
                      << explainFailure(candidate.error, candidate.deviceName) << '\n';
        }
    }
    alarmClockSetup_->startUp();
    generalSettings_->startUp();
}

void TClassMainForm_137CA10::fitInto(const QRect& area) {
    const QSize frame = kOuterSize - kClientSize;
    const QSize room = area.size() - frame;
    QSize client = kClientSize.boundedTo(room);
    // A scroll bar along one side takes its width from the other: the window grows by it where
    // the screen has room, so that no second bar cuts the page.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (client.height() < kClientSize.height()) client.setWidth(std::min(kClientSize.width() + bar, room.width()));
    if (client.width() < kClientSize.width()) client.setHeight(std::min(kClientSize.height() + bar, room.height()));
    auto* scroll = findChild<QScrollArea*>(QStringLiteral("fit"), Qt::FindDirectChildrenOnly);
    if (client != kClientSize && !scroll) {
        auto* page = new QWidget;
        page->setFixedSize(kClientSize);
        for (auto* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const bool hidden = child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
            child->setParent(page);
            child->setHidden(hidden);
        }
        scroll = fitScrollArea(page, this);
    }
    if (scroll) scroll->setGeometry(QRect(QPoint(0, 0), client));
    setFixedSize(client);
    const QSize outer = client + frame;
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

// The selection has to change before refresh(), because the device name for the exchange and for
// any failure text is taken from it.
void TClassMainForm_137CA10::selectPort(const QString& itemText) {
    selection_.select(itemText.toStdString());
    refresh();
}

// Exchanges are synchronous: each blocks the event loop for at least 800 ms, and a failed
// refresh shows a modal box. A periodic reader needs a path without either.
ExchangeResult TClassMainForm_137CA10::exchange(const std::string& text) {
    WaitCursor wait;  // gone again before any box is shown
    return exchange_.run(text);
}

void TClassMainForm_137CA10::refresh() {
    const auto result = exchange(kStatusRequest);
    if (!isCompleteStatusReply(result.reply)) showWarning(this, connectionWarning(), failureCause(result));
}

QString TClassMainForm_137CA10::failureCause(const ExchangeResult& result) const {
    const std::string device = serialDeviceName(selection_.portNumber());
    const QString cause =
        failureText(device.empty() ? ReadingFailure{.kind = ReadingFailure::Kind::NoPort} : readingFailure(result, device));
    if (!device.empty() && result.portOpen) return cause;
    // The list is made once, at start.
    return cause + QLatin1Char('\n') +
           Texts::tr("Порты ищутся при запуске программы: если прибор подключён позже, перезапустите её.");
}

void TClassMainForm_137CA10::showReply(const std::string& reply) {
    exchangeLog_->prepend(reply);
    generalSettings_->meterReplied(reply);
    for (const auto& update : decodeStatusReply(reply, uiLanguage())) apply(update);
}

// `point` selects the field within a panel; the three readout texts have one field each and do not
// use it.
void TClassMainForm_137CA10::apply(const DisplayUpdate& update) {
    const int point = update.target.point;
    switch (update.target.display) {
        case Display::Background: readout_.setBackgroundText(update.text); break;
        case Display::TotalPulses: readout_.setTotalPulseText(update.text); break;
        case Display::PartialPulses: readout_.setPartialPulseText(update.text); break;
        case Display::Alarms: alarms_->setText(point, update.text); break;
        case Display::TimeDate: timeDate_->setText(point, update.text); break;
        case Display::AlarmClock: alarmClock_->setText(point, update.text); break;
        case Display::Climate: climate_->setText(point, update.text); break;
        case Display::Settings: settings_->setText(point, update.text); break;
    }
}

}  // namespace kestrion
