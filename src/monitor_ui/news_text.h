#pragma once
// What an output of the station tells, worded for the window's list of outputs, in the
// window's language and naming the dialog's fields where the command line names its options.
#include <QString>

#include "exporters/output_declaration.h"
#include "monitor/output_news.h"

namespace kestrion {

QString problemText(const UploadProblem& problem);
// "" for one more success like those before.
QString newsText(const OutputNews& news);
// Why an output did not start.
QString startFailureText(const StartFailure& failure);

}  // namespace kestrion
