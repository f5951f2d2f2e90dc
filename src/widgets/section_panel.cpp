#include "widgets/section_panel.h"

#include <QPainter>
#include <QPalette>

#include "widgets/look.h"

namespace kestrion {
namespace {

constexpr int kCaptionLeft = 8;
constexpr int kCaptionPadding = 2;

}  // namespace

SectionPanel::SectionPanel(const QString& caption, const QRect& geometry, QWidget* parent)
    : QGroupBox(caption, parent) {
    setFont(look::captionFont());
    // Navy for the caption only: the children get black back.
    QPalette navy = palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(navy);
    setGeometry(geometry);
}

QRect SectionPanel::frameRect() const {
    // Whole-number division: a font height of 13 moves the top line down by 6 pixels.
    return rect().adjusted(0, fontMetrics().height() / 2, 0, 0);
}

QRect SectionPanel::captionRect() const {
    const QFontMetrics metrics = fontMetrics();
    return {kCaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding, metrics.height()};
}

void SectionPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An etched line: a shadow line with a light one one pixel inside.
    const QRect frame = frameRect().adjusted(0, 0, -2, -2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));

    const QRect caption = captionRect();
    // Filled after the frame is drawn, so the top line is wiped out behind the text.
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title());
}

}  // namespace kestrion
