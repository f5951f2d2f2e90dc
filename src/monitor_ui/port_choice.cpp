#include "monitor_ui/port_choice.h"

#include <QColor>

#include "serial/port_discovery.h"
#include "serial/port_names.h"
#include "widgets/port_tooltip.h"
#include "widgets/ui_language.h"

namespace kestrion {

PortChoice::PortChoice(SerialChannel& probe, QWidget* parent) : QComboBox(parent), probe_(probe) {
    setObjectName(QStringLiteral("ports"));
}

int PortChoice::relist() {
    const QString chosen = currentText();
    const QSignalBlocker quiet(this);
    clear();
    const auto found = discoverPorts(probe_);
    for (const auto& port : found) {
        addItem(QString::fromStdString(port.text));
        setItemData(count() - 1, portToolTip(port), Qt::ToolTipRole);
    }
    if (!chosen.isEmpty() && findText(chosen) < 0) addAbsent(chosen);
    if (!chosen.isEmpty()) setCurrentIndex(findText(chosen));
    return static_cast<int>(found.size());
}

void PortChoice::showPopup() {
    emit opening();
    QComboBox::showPopup();
}

void PortChoice::choose(const QString& port) {
    if (findText(port) < 0) addAbsent(port);
    setCurrentText(port);
}

void PortChoice::addAbsent(const QString& port) {
    addItem(port);
    setItemData(count() - 1, Texts::tr("Порт пропал: прибор отключён?"), Qt::ToolTipRole);
    setItemData(count() - 1, QColor(Qt::gray), Qt::ForegroundRole);
}

QString PortChoice::device() const {
    PortSelection selection;
    selection.select(currentText().toStdString());
    return QString::fromStdString(serialDeviceName(selection.portNumber()));
}

QString PortChoice::noPortHint() {
    return Texts::tr("Порт прибора не найден. Подключите прибор: его порт появится в списке сам. "
                          "Если нет, «kestrion-cli doctor» скажет почему и что делать (README: «%1»).")
#ifdef _WIN32
        .arg(QStringLiteral("Windows"));
#else
        .arg(QStringLiteral("Serial ports on Linux"));
#endif
}

}  // namespace kestrion
