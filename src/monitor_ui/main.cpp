// kestrion-monitor: live charts of a Kestrion meter.
#include <QApplication>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "monitor_ui/autostart.h"
#include "monitor_ui/monitor_settings.h"
#include "monitor_ui/monitor_window.h"
#include "monitor_ui/station_settings.h"
#include "serial/platform_serial_channel.h"
#include "serial/port_discovery.h"
#include "widgets/command_line.h"
#include "widgets/program_icon.h"
#include "widgets/ui_font.h"
#include "widgets/ui_language.h"

int main(int argc, char** argv) {
    if (kestrion::answeredVersionOrHelp(argc, argv, "kestrion-monitor",
                                        "Live charts of a Kestrion radiation meter's dose rate, temperature,\n"
                                        "pressure and battery; records readings to CSV, opens recordings, and\n"
                                        "sounds an alarm on the PC when the dose rate reaches a threshold.\n"
                                        "Give a recording to open it at once: kestrion-monitor week.csv\n"
                                        "With --at-login it monitors the port chosen last, from the tray.\n"
                                        "With --forget-passwords it takes the passwords, keys and private URLs it\n"
                                        "saved out of the system's keyring, and ends (the uninstaller asks first).")) {
        return 0;
    }
#ifdef SIGPIPE
    // OpenSSL (HTTPS, TLS) writes to its socket without MSG_NOSIGNAL: a server that hangs
    // up, or a request cut short, would otherwise end the program with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const auto language = kestrion::askedLanguage(argc, argv, "kestrion-monitor");
    if (argc > 1 && std::strcmp(argv[1], "--forget-passwords") == 0) {
        const QCoreApplication app(argc, argv);  // the keyring's jobs need an event loop
        const auto keyring = kestrion::systemKeyring();
        QString why;
        if (!keyring || kestrion::forgetSecrets(*keyring, why)) return 0;
        std::fprintf(stderr, "kestrion-monitor: not every secret could be taken out of the keyring: %s\n", qPrintable(why));
        return 1;
    }
    QApplication app(argc, argv);
    kestrion::useLanguage(app, language ? *language : kestrion::MonitorSettings::load().language);
    kestrion::useUiFont();
    QApplication::setQuitOnLastWindowClosed(false);  // the window may go to the tray; it quits itself
    app.setWindowIcon(kestrion::programIcon());
    const auto probe = kestrion::makeSerialChannel(kestrion::kProbeBaud);
    kestrion::MonitorWindow window(*probe);
    if (argc > 1 && std::strcmp(argv[1], kestrion::kAtLoginOption) == 0) {
        window.startAtLogin();
        return QApplication::exec();
    }
    window.show();
    // kestrion-monitor FILE opens that recording, its name as typed (also on Windows, where argv
    // went through the ANSI code page).
    if (argc > 1 && argv[argc - 1][0] != '-') window.openRecording(QCoreApplication::arguments().constLast());
    return QApplication::exec();
}
