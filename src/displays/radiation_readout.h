#pragma once
// The background dose rate in large type and the two pulse counts, top right of the window.
#include <QLabel>
#include <string_view>

namespace kestrion {

class RadiationReadout {
public:
    explicit RadiationReadout(QWidget* window);

    void setBackgroundText(std::string_view cp1251);
    void setTotalPulseText(std::string_view cp1251);
    void setPartialPulseText(std::string_view cp1251);

private:
    QLabel* background_;
    QLabel* total_;
    QLabel* partial_;
};

}  // namespace kestrion
