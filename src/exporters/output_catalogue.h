#pragma once
// Every output of the station, as its declarations give them: what both front ends offer,
// check and open. The record files are listed in output_catalogue.cpp; the network outputs
// are folders of src/exporters, listed in src/CMakeLists.txt (docs/architecture.md).
#include <functional>
#include <string>
#include <vector>

#include "exporters/output_declaration.h"

namespace kestrion {

// The outputs this build has, in the order they open.
const std::vector<OutputDeclaration>& outputCatalogue();

// What a build without the network libraries leaves out, for a help text; empty otherwise.
extern const char* const kOutputsLeftOut;

// Each option once, in the catalogue's order: the maps share the place and the period.
std::vector<const OutputOption*> catalogueOptions();

// Every option at its fallback.
OptionValues fallbackValues();

bool isChosen(const OutputDeclaration& output, const OptionValues& values);

struct CatalogueProblem {
    const OutputDeclaration* output = nullptr;  // none when all is well
    OptionProblem problem;
};
// The first thing that stops the chosen outputs: an option's kind or range, then an output's
// own check.
CatalogueProblem firstProblem(const OptionValues& values, const StationRun& run);

// Opens the chosen outputs. Each tells through `tellFor(its name)`; one that cannot start,
// or whose values have a problem, is given with its error.
std::vector<OpenedOutput> openChosen(const OptionValues& values, const StationRun& run,
                                     const std::function<Tell(const std::string& name)>& tellFor);

}  // namespace kestrion
