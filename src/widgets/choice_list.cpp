#include "widgets/choice_list.h"

#include <QLineEdit>

#include "widgets/enter_filter.h"
#include "widgets/look.h"

namespace kestrion {

QComboBox* makeChoiceList(QWidget* parent, const QStringList& items, const QRect& geometry,
                          const QString& objectName) {
    auto* list = new QComboBox(parent);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
    list->lineEdit()->installEventFilter(new EnterFilter(list, nullptr));
    // When the line loses focus, the list would pick the item whose text was typed.
    QObject::disconnect(list->lineEdit(), &QLineEdit::editingFinished, list, nullptr);
    list->addItems(items);
    list->setCurrentIndex(-1);
    look::styleControl(list, geometry);
    list->setObjectName(objectName);
    return list;
}

}  // namespace kestrion
