#include "monitor_ui/about_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

#include "version.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

// Where the licences of the libraries shipped with the program are: beside it on Windows,
// in the package's copyright file elsewhere.
QString licencesPlace() {
#ifdef _WIN32
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/licenses/README.txt"));
#else
    return QStringLiteral("/usr/share/doc/kestrion/copyright");
#endif
}

}  // namespace

void showAbout(QWidget* parent) {
    QMessageBox box(QMessageBox::NoIcon, Texts::tr("О программе"),
                    Texts::tr("Kestrion — мониторинг %1\n"
                                   "Графики, запись и публикация показаний дозиметра.\n"
                                   "Лицензия: GNU GPL 3.0 или новее.\n"
                                   "Библиотеки в составе программы и их лицензии: %2")
                        .arg(QString::fromLatin1(kVersion), licencesPlace()),
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace kestrion
