#pragma once
// Why the meter was not read, in the windows' Russian: one sentence that says what to do.
#include <QString>

#include "monitor/file_error.h"
#include "protocol/reading_failure.h"

namespace kestrion {

QString failureText(const ReadingFailure& failure);

// Why a file did not open or take its lines, from errno: the usual causes in Russian, any
// other in the system's words with its number.
QString fileErrorText(int errnoCode);
// "PATH: на диске нет места", and the like for a recording that is not ours.
QString fileErrorText(const FileError& error);

}  // namespace kestrion
