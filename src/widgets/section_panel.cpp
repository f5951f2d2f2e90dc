#include "widgets/section_panel.h"

#include <QPalette>

#include "widgets/look.h"

namespace kestrion {

SectionPanel::SectionPanel(std::string_view cp1251Caption, const QRect& geometry, QWidget* parent)
    : QGroupBox(look::shown(cp1251Caption), parent) {
    setFont(look::captionFont());
    // Navy for the caption only: the children get black back.
    QPalette navy = palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(navy);
    setGeometry(geometry);
}

}  // namespace kestrion
