#pragma once
// The rule a station option's value breaks, in the window's language, as the dialog and the
// list of outputs say it after the field's name.
#include <QString>
#include <string>

#include "exporters/option_problem.h"

namespace kestrion {

// `value` is shown only for a file that is not there.
QString ruleText(OptionRule rule, const std::string& value);

}  // namespace kestrion
