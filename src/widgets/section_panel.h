#pragma once
// A captioned group box of the main window: one self-contained unit reached only through
// its input points and output events.
#include <QGroupBox>
#include <string_view>

namespace kestrion {

class SectionPanel : public QGroupBox {
    Q_OBJECT
public:
    SectionPanel(std::string_view cp1251Caption, const QRect& geometry, QWidget* parent);
};

}  // namespace kestrion
