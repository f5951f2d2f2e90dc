#pragma once
#include <QComboBox>
#include <span>
#include <string_view>

namespace kestrion {

// An editable drop-down list in which only choosing an item counts, by a click in the open
// list or the arrow keys (its activated signal). Typed text is shown but never matched to
// an item, neither by Enter nor when the focus leaves. No item is current at first.
QComboBox* makeChoiceList(QWidget* parent, const QStringList& items, const QRect& geometry,
                          const QString& objectName);

}  // namespace kestrion
