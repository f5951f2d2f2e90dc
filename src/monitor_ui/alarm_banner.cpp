#include "monitor_ui/alarm_banner.h"

#include "monitor_ui/reading_texts.h"
#include "widgets/ui_language.h"

namespace kestrion {

AlarmBanner::AlarmBanner(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("banner"));
    setTextFormat(Qt::PlainText);
    setStyleSheet(QStringLiteral("background: #c00000; color: white; padding: 4px; font-weight: bold;"));
    // Hidden explicitly, so that showing the parent doesn't show it too.
    hide();
}

void AlarmBanner::rose(const Reading& r) {
    setText(Texts::tr("Фон достиг порога в %1: %2 мкР/ч")
                .arg(localTime(r).toString(QStringLiteral("HH:mm:ss")), number(r[Quantity::DoseRate], 0)));
    show();
}

}  // namespace kestrion
