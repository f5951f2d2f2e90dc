#pragma once
// The icon that stands for the monitor window while it monitors, with its menu ("Открыть",
// "Выход") and its messages.
#include <QObject>
#include <QSystemTrayIcon>

namespace kestrion {

class MonitorTray final : public QObject {
    Q_OBJECT
public:
    explicit MonitorTray(QWidget* window);

    void show() { icon_->show(); }
    void hide() { icon_->hide(); }
    // A message by the icon, where it shows.
    void tell(const QString& text, QSystemTrayIcon::MessageIcon kind = QSystemTrayIcon::Information);

signals:
    void quitChosen();

private:
    QWidget* window_;
    QSystemTrayIcon* icon_;
};

}  // namespace kestrion
