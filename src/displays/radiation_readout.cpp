#include "displays/radiation_readout.h"

#include "protocol/status_display.h"
#include "widgets/look.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

QLabel* valueLabel(QWidget* window, Display display, const QRect& geometry, const QFont& font) {
    QLabel* label = look::makeLabel(window, QStringLiteral("n/a"), geometry, font);
    label->setObjectName(QString::fromStdString("value:" + displayTargetName({display, 0})));
    return label;
}

QString captionOf(Display display) { return look::shown(displayInfo({display, 0}).caption.in(uiLanguage())); }

constexpr int kEdgeMargin = 4;
constexpr qreal kSmallestPoints = 8;

}  // namespace

RadiationReadout::RadiationReadout(QWidget* window) {
    look::makeLabel(window, captionOf(Display::Background), {560, 15, 52, 30}, look::readoutFont());
    background_ = valueLabel(window, Display::Background, {610, 15, 32, 30}, look::readoutFont());
    look::makeLabel(window, captionOf(Display::TotalPulses), {560, 45, 132, 17}, look::labelFont());
    total_ = valueLabel(window, Display::TotalPulses, {560, 60, 21, 17}, look::labelFont());
    look::makeLabel(window, captionOf(Display::PartialPulses), {560, 75, 167, 17}, look::labelFont());
    partial_ = valueLabel(window, Display::PartialPulses, {560, 90, 21, 17}, look::labelFont());
}

// The meter sends five digits, and at the readout's size "99999 мкР/ч" runs past the window's
// edge, so the font steps down until the whole figure, unit included, fits.
void RadiationReadout::setBackgroundText(std::string_view cp1251) {
    // Each call starts again at full size, so a short figure that follows a long one gets its
    // large type back.
    QFont font = look::readoutFont();
    background_->setFont(font);
    look::setLabelText(background_, cp1251);
    // For a label at x 610 in a window 730 wide this gives 730 - 610 - 4 = 116 pixels.
    const int room = background_->parentWidget()->width() - background_->x() - kEdgeMargin;
    // The stepping ends at 8 points even if the text is still too wide.
    while (background_->width() > room && font.pointSizeF() > kSmallestPoints) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        background_->setFont(font);
        // A new font alone leaves the label's width as it was, and the loop would then run on to
        // the smallest size.
        background_->adjustSize();
    }
}
void RadiationReadout::setTotalPulseText(std::string_view cp1251) { look::setLabelText(total_, cp1251); }
void RadiationReadout::setPartialPulseText(std::string_view cp1251) { look::setLabelText(partial_, cp1251); }

}  // namespace kestrion
