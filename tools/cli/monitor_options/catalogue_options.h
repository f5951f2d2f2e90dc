#pragma once
// The monitor's outputs on its command line and in its config file, as the catalogue
// declares them: --ID for each option, --ID-file for a secret, --no-ID for a switch that is
// on by default, --upload SERVICE and --upload-url SERVICE=URL for the maps.
#include <CLI/CLI.hpp>

#include <map>
#include <string>
#include <vector>

#include "exporters/output_catalogue.h"

namespace kestrion::cli {

class CatalogueOptions {
public:
    // The catalogue's options, each at its fallback.
    void addTo(CLI::App& verb);
    // Why the options given do not go together, worded for the command line; empty when they do.
    // Reads the secrets from their files or variables first, so that a missing one is named too.
    std::string problem(const StationRun& run);
    const OptionValues& values() const { return values_; }
    // The files written to, so that the monitor's summary stays out of them.
    std::vector<std::string> files() const;

private:
    std::string syntaxProblem() const;
    std::string worded(const CatalogueProblem& found) const;
    std::string readSecrets();  // the file that cannot be read; empty when all could be

    OptionValues values_;
    std::map<std::string, std::string> secretFiles_;  // by option id
    std::vector<std::string> upload_, uploadUrls_;     // SERVICE; SERVICE=URL
};

}  // namespace kestrion::cli
