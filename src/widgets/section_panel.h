#pragma once
// A captioned group box of the main window: one self-contained unit reached only through
// its input points and output events.
#include <QGroupBox>
#include <string_view>

namespace kestrion {

class SectionPanel : public QGroupBox {
    Q_OBJECT
public:
    SectionPanel(const QString& caption, const QRect& geometry, QWidget* parent);

    // Drawn as the classic Windows group box the layout was made for: the caption sits on
    // the frame's top line, which runs at half the caption's height, so the controls at
    // their design positions lie inside the frame and clear of it.
    QRect frameRect() const;
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kestrion
