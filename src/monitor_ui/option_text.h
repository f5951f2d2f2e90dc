#pragma once
// What is wrong with a station option's value, in the window's language, as the dialog and
// the list of outputs say it after the field's name.
#include <QString>

#include "exporters/output_declaration.h"

namespace kestrion {

// The value is shown only for a file that is not there.
QString optionProblemText(const OptionProblem& problem, const OutputOption& option);

}  // namespace kestrion
