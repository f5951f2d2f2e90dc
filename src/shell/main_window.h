#pragma once
// The one window: top strip, eight section panels, the exchange and the two timers.
#include <QListWidget>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "displays/radiation_readout.h"
#include "displays/read_only_panels.h"
#include "editors/alarm_clock_setup_panel.h"
#include "editors/general_settings_panel.h"
#include "editors/time_date_setup_panel.h"
#include "protocol/exchange.h"
#include "protocol/status_decoder.h"
#include "serial/port_discovery.h"
#include "shell/qt_close_timer.h"
#include "widgets/log_view.h"

namespace kestrion {

class TClassMainForm_137CA10 final : public QWidget {
    Q_OBJECT
public:
    struct Link {
        std::unique_ptr<SerialChannel> device;  // 115200 baud, every exchange
        std::unique_ptr<SerialChannel> probe;   // 9600 baud, discovery only
        std::unique_ptr<SettleWait> settle;
    };

    // Created hidden, centred, with every control and both timers; nothing is opened yet.
    explicit TClassMainForm_137CA10(Link link);

    // The start-up signal: port discovery, then the editors' start-up values.
    void startUp();

    // Placed inside `area` (the screen's free part). Where the fixed layout is larger than
    // that (a laptop screen at 125 % or 150 %), it sits in a scroll area so that every control
    // stays reachable; elsewhere nothing changes.
    void fitInto(const QRect& area);

private:
    void selectPort(const QString& itemText);
    ExchangeResult exchange(const std::string& text);
    void refresh();
    QString failureCause(const ExchangeResult& result) const;
    void showReply(const std::string& reply);
    void apply(const DisplayUpdate& update);

    Link link_;
    PortSelection selection_;
    QtCloseTimer closeTimer_;
    Exchange exchange_;
    QTimer tick_;

    QListWidget* portList_;
    LogView* exchangeLog_;
    RadiationReadout readout_;
    TClassChildGroupBox_13E94A0* timeDateSetup_;
    TClassChildGroupBox_13E9760* alarmClockSetup_;
    TClassChildGroupBox_13E9970* alarms_;
    TClassChildGroupBox_13E9AD0* timeDate_;
    TClassChildGroupBox_13E9B80* alarmClock_;
    TClassChildGroupBox_13E9C30* climate_;
    TClassChildGroupBox_13E9CE0* settings_;
    TClassChildGroupBox_13E9D90* generalSettings_;
};

}  // namespace kestrion
