#include "cli/monitor_options/secrets.h"

#include <cstdlib>
#include <fstream>

#include "cli/config_file.h"
#include "cli/existing_file.h"
#include "monitor/file_path.h"

namespace kestrion::cli {

std::optional<std::string> readSecret(const std::string& file, const char* variable) {
    if (!file.empty()) {
        std::ifstream in(filePath(file));
        std::string secret;
        if (!in || !std::getline(in, secret)) return std::nullopt;
        if (!secret.empty() && secret.back() == '\r') secret.pop_back();  // written on Windows
        return secret;
    }
    const char* fromEnvironment = std::getenv(variable);
    return fromEnvironment ? fromEnvironment : "";
}

void addSecretOptions(CLI::App& verb, const std::string& secret, std::string& file, const std::string& whose,
                      const std::string& variable) {
    verb.add_option(secret + "-file", file, "File whose first line is " + whose + " (or set " + variable + ")")
        ->check(existingFile());
    const std::string instead = secret + "-file FILE or the variable " + variable;
    const auto refuse = [instead](const std::string&) {
        return "a secret on the command line is visible to every user; use " + instead;
    };
    verb.add_option(secret)->description("Not taken: use " + instead)->check(CLI::Validator(refuse, "", kRefusedSecret));
}

}  // namespace kestrion::cli
