/*
 * Wraps a page in a scroll area that takes ownership of it; the page keeps its own size because
 * the area is not made to resize it.
 */
#include "widgets/fit_scroll_area.h"

namespace kestrion {

QScrollArea* fitScrollArea(QWidget* page, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("fit"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(page);
    return scroll;
}

}  // namespace kestrion
