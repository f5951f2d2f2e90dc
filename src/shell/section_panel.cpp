/*
 * Builds a group box from a CP1251 caption, giving it the bold caption font and a fixed place in
 * its parent.
 */
#include "shell/section_panel.h"

#include "shell/look.h"

namespace kestrion {

SectionPanel::SectionPanel(std::string_view cp1251Caption, const QRect& geometry, QWidget* parent)
    : QGroupBox(look::shown(cp1251Caption), parent) {
    setFont(look::captionFont());
    setStyleSheet(QStringLiteral("QGroupBox { color: rgb(0, 0, 128); }"));  // navy caption only
    setGeometry(geometry);
}

}  // namespace kestrion
