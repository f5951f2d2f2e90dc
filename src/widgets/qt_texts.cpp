#include "widgets/qt_texts.h"

#include <QTranslator>

// Outside any namespace, as Qt's macro asks; the call also keeps the resource in the link.
static void registerQtTexts() { Q_INIT_RESOURCE(qt_texts); }

namespace kestrion {

bool installQtTexts(QCoreApplication& app) {
    registerQtTexts();
    auto* texts = new QTranslator(&app);
    return texts->load(QStringLiteral(":/translations/qtbase_ru.qm")) && QCoreApplication::installTranslator(texts);
}

}  // namespace kestrion
