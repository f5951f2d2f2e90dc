#include "widgets/ui_font.h"

#include <QApplication>
#include <QFont>

namespace kestrion {

void useUiFont() {
#ifdef _WIN32
    QFont font = QApplication::font();
    font.setFamilies({font.family(), QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Liberation Sans")});
    QApplication::setFont(font);
#endif
}

}  // namespace kestrion
