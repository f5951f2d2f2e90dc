#pragma once
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrion {

// A frameless scroll area, "fit", around `page`: on a small screen (a laptop at 150 %) a
// window's content scrolls rather than the window growing past the screen. It takes no
// focus, so Tab goes from control to control as without it.
QScrollArea* fitScrollArea(QWidget* page, QWidget* parent = nullptr);

// A column of rows for a page that grows with its window. It does not size its height by
// its width, as a wrapped label in it would make it: the scroll area would hold it at its
// preferred height, and no row could give up height to another.
class FitColumn final : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    bool hasHeightForWidth() const override { return false; }
};

}  // namespace kestrion
