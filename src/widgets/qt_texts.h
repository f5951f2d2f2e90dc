#pragma once
// Qt's own texts (the buttons of its boxes and dialogs, its context menus) in Russian, as
// every other text of the windows. The catalogue is built into the program.
#include <QCoreApplication>

namespace kestrion {

// False when the catalogue could not be loaded; Qt's texts then stay English.
bool installQtTexts(QCoreApplication& app);

}  // namespace kestrion
