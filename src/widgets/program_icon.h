#pragma once
#include <QIcon>

namespace kestrion {

// The program's icon at 128, 96, 64, 48 and 32 pixels.
QIcon programIcon();

}  // namespace kestrion
