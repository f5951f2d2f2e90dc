#pragma once
#include <QWidget>

namespace kestrion {

// "О программе": the version, the licence, and where the libraries' licences are.
void showAbout(QWidget* parent);

}  // namespace kestrion
