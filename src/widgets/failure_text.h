#pragma once
// Why the meter was not read, in the windows' Russian: one sentence that says what to do.
#include <QString>

#include "protocol/reading_failure.h"

namespace kestrion {

QString failureText(const ReadingFailure& failure);

}  // namespace kestrion
