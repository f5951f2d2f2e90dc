#pragma once
// The five read-only panels: each shows decoded status texts at its input points.
#include <QLabel>
#include <map>
#include <span>
#include <string_view>

#include "protocol/status_display.h"
#include "widgets/section_panel.h"

namespace kestrion {

struct ValueRow {
    int point;
    QRect caption;  // empty for a value without caption
    QRect value;
};

class ReadOnlyPanel : public SectionPanel {
    Q_OBJECT
public:
    ReadOnlyPanel(Display display, const QString& caption, const QRect& geometry, std::span<const ValueRow> rows,
                  QWidget* parent);

    // Input point N: shows the text unchanged, also an empty one.
    void setText(int point, std::string_view cp1251);

private:
    std::map<int, QLabel*> values_;
};

class TClassChildGroupBox_13E9970 final : public ReadOnlyPanel {  // Alarms
    Q_OBJECT
public:
    explicit TClassChildGroupBox_13E9970(QWidget* parent);
};

class TClassChildGroupBox_13E9AD0 final : public ReadOnlyPanel {  // Time and date
    Q_OBJECT
public:
    explicit TClassChildGroupBox_13E9AD0(QWidget* parent);
};

class TClassChildGroupBox_13E9B80 final : public ReadOnlyPanel {  // Alarm clock
    Q_OBJECT
public:
    explicit TClassChildGroupBox_13E9B80(QWidget* parent);
};

class TClassChildGroupBox_13E9C30 final : public ReadOnlyPanel {  // Climate
    Q_OBJECT
public:
    explicit TClassChildGroupBox_13E9C30(QWidget* parent);
};

class TClassChildGroupBox_13E9CE0 final : public ReadOnlyPanel {  // Settings and parameters
    Q_OBJECT
public:
    explicit TClassChildGroupBox_13E9CE0(QWidget* parent);
};

}  // namespace kestrion
