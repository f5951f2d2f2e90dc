/*
 * Takes a secret from a named file or, with no file named, from the environment, never falling
 * back from one to the other.
 */
#include "monitor_outputs/secrets.h"

#include <cstdlib>
#include <fstream>

namespace kestrion::cli {

std::optional<std::string> readSecret(const std::string& file, const char* variable) {
    if (!file.empty()) {
        std::ifstream in(file);
        std::string secret;
        // An empty file fails here too.
        if (!in || !std::getline(in, secret)) return std::nullopt;
        if (!secret.empty() && secret.back() == '\r') secret.pop_back();  // written on Windows
        return secret;
    }
    const char* fromEnvironment = std::getenv(variable);
    return fromEnvironment ? fromEnvironment : "";
}

}  // namespace kestrion::cli
