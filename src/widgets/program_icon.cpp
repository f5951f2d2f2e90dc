#include "widgets/program_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The icon lives in a static library, whose resources must be registered by hand.
static void registerResources() { Q_INIT_RESOURCE(kestrion); }

namespace kestrion {

QIcon programIcon() {
    registerResources();
    QSvgRenderer renderer(QStringLiteral(":/kestrion.svg"));
    QIcon icon;
    for (const int size : {128, 96, 64, 48, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace kestrion
