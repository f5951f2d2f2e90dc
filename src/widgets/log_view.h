#pragma once
// A multi-line text box that lists texts newest first: the exchange log and the command log.
#include <QPlainTextEdit>
#include <string_view>

namespace kestrion {

class LogView final : public QPlainTextEdit {
    Q_OBJECT
public:
    LogView(QWidget* parent, const QRect& geometry, const char* objectName);

    // Puts the text and a line break before the current content.
    void prepend(std::string_view cp1251);
};

}  // namespace kestrion
