#include <QApplication>
#include <QScreen>

#include "protocol/exchange.h"
#include "serial/platform_serial_channel.h"
#include "serial/port_discovery.h"
#include "shell/main_window.h"
#include "widgets/command_line.h"
#include "widgets/program_icon.h"
#include "widgets/ui_font.h"
#include "widgets/ui_language.h"

int main(int argc, char** argv) {
    if (kestrion::answeredVersionOrHelp(argc, argv, "kestrion",
                                        "Reads a Kestrion radiation meter's status over a serial port, shows every\n"
                                        "value, and writes its general settings, its alarm clock and its clock.")) {
        return 0;
    }
    // The main window remembers nothing: only the option or the variable choose English.
    const auto language = kestrion::askedLanguage(argc, argv, "kestrion");
    QApplication app(argc, argv);
    kestrion::useLanguage(app, language.value_or(kestrion::Language::Russian));
    kestrion::useUiFont();
    app.setWindowIcon(kestrion::programIcon());

    kestrion::TClassMainForm_137CA10 window({kestrion::makeSerialChannel(kestrion::kDeviceBaud),
                                             kestrion::makeSerialChannel(kestrion::kProbeBaud),
                                             std::make_unique<kestrion::SteadySettleWait>()});
    window.startUp();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) window.fitInto(screen->availableGeometry());
    window.show();
    return QApplication::exec();
}
