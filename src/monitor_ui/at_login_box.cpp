#include "monitor_ui/at_login_box.h"

#include "monitor_ui/autostart.h"
#include "widgets/ui_language.h"

namespace kestrion {

AtLoginBox::AtLoginBox(QWidget* parent) : QCheckBox(Texts::tr("Запускать при входе в систему"), parent) {
    setObjectName(QStringLiteral("atLogin"));
    setToolTip(Texts::tr("Свёрнутым, с опросом последнего порта"));
    setChecked(startsAtLogin());
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (const QString why = setStartsAtLogin(on); !why.isEmpty()) {
            emit refused(Texts::tr("Не удалось изменить запуск при входе: ") + why);
            const QSignalBlocker keep(this);
            setChecked(!on);
        }
    });
}

}  // namespace kestrion
