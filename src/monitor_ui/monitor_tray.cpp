#include "monitor_ui/monitor_tray.h"

#include <QMenu>
#include <QWidget>

#include "widgets/ui_language.h"

namespace kestrion {

MonitorTray::MonitorTray(QWidget* window)
    : QObject(window), window_(window), icon_(new QSystemTrayIcon(window->windowIcon(), this)) {
    icon_->setToolTip(window->windowTitle());
    auto* menu = new QMenu(window);
    auto* open = menu->addAction(Texts::tr("Открыть"));
    auto* quit = menu->addAction(Texts::tr("Выход"));
    quit->setObjectName(QStringLiteral("quit"));
    icon_->setContextMenu(menu);
    const auto show = [window] {
        window->showNormal();
        window->raise();
        window->activateWindow();
    };
    connect(open, &QAction::triggered, this, show);
    connect(icon_, &QSystemTrayIcon::activated, this, [show](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) show();
    });
    connect(quit, &QAction::triggered, this, &MonitorTray::quitChosen);
}

void MonitorTray::tell(const QString& text, QSystemTrayIcon::MessageIcon kind) {
    if (icon_->isVisible()) icon_->showMessage(window_->windowTitle(), text, kind);
}

}  // namespace kestrion
