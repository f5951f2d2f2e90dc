#pragma once
// The field of an output's option in "Публикация…", by its kind: a box for a switch or a
// service, a spin box for a whole number (its range and unit), a line for the rest (its hint),
// typed unseen for a secret, with a "…" that picks a file for a file. Named by its settings key.
#include <QWidget>

#include "exporters/output_declaration.h"

namespace kestrion {

struct OptionField {
    QWidget* input;  // the box, spin box or line
    QWidget* row;    // what its form's row holds: the input, or the line with its "…"
};

// `kept`: a secret the keyring holds, which an empty field keeps.
OptionField optionField(const OutputOption& option, bool kept, QWidget* dialog);

// Its label as a name, without the colon: "Адрес брокера".
QString labelText(const OutputOption& option);

}  // namespace kestrion
