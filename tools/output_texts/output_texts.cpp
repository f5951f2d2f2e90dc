// kestrion-output-texts: what the sources say of the network outputs, made from their
// declarations: their keys in resources/station/monitor.conf, the README's list of them, and
// what a build without them names (src/exporters/network_choosers.h).
//   kestrion-output-texts DIR          writes them into the sources at DIR
//   kestrion-output-texts --check DIR  only names those that are stale (exit status 1)
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "exporters/network_outputs.h"

namespace kestrion {
namespace {

struct Region {
    std::string file;
    std::string begin, end;  // the lines around what is made; none: the whole file
    std::string text;
};

std::string choosers(const std::vector<OutputDeclaration>& outputs) {
    std::vector<std::string> all;
    for (const auto& output : outputs) {
        std::string one = output.chooser();
        if (output.options.front().kind == OptionKind::Service) one = "--upload";
        if (all.empty() || all.back() != one) all.push_back(one);
    }
    std::string text;
    for (std::size_t i = 0; i < all.size(); ++i) text += (i == 0 ? "" : i + 1 == all.size() ? " and " : ", ") + all[i];
    return text;
}

std::string configKeys(const std::vector<OutputDeclaration>& outputs) {
    std::ostringstream out;
    std::vector<std::string> done;
    for (const auto& output : outputs) {
        out << "\n# " << output.name << " (" << output.chooser() << ")\n";
        for (const auto& option : output.options) {
            if (std::find(done.begin(), done.end(), option.id) != done.end()) continue;
            done.push_back(option.id);
            const std::string help = option.help.empty() ? std::string() : "# " + option.help + "\n";
            switch (option.kind) {
            case OptionKind::Service: out << "#upload = " << option.id << "\n"; break;
            case OptionKind::Mirror: out << "# Upload to a mirror or a test server instead.\n#upload-url = " << output.id() << "=https://...\n"; break;
            case OptionKind::Secret:
                out << "# " << char(std::toupper(static_cast<unsigned char>(option.help[0]))) << option.help.substr(1)
                    << ": never here, but in a file the service may read.\n#" << option.id << "-file =\n";
                break;
            case OptionKind::PrivateUrl:
                out << help << "# (a private name in it is safer in a file the service may read)\n#" << option.id << " =\n#"
                    << option.id << "-file =\n";
                break;
            case OptionKind::Switch:
                out << help << "#" << (option.fallback.empty() ? option.id : "no-" + option.id) << " = false\n";
                break;
            default:
                out << help << (option.example.empty() ? "" : "#   e.g. " + option.id + " = " + option.example + "\n") << "#"
                    << option.id << " =" << (option.fallback.empty() ? "" : " " + option.fallback) << "\n";
            }
        }
    }
    return out.str();
}

std::string readmeList(const std::vector<OutputDeclaration>& outputs) {
    std::ostringstream out;
    for (const auto& output : outputs) {
        const std::string name = output.shownName.english.empty() ? output.name : std::string(output.shownName.english);
        out << "- **" << name << "** (`" << output.chooser() << "`): " << output.options.front().help << "\n";
    }
    return out.str();
}

std::string choosersHeader(const std::vector<OutputDeclaration>& outputs) {
    return "#pragma once\n"
           "// Made by kestrion-output-texts (scripts/update-generated) from the outputs' declarations:\n"
           "// how the command line chooses each network output, for a build without them to name.\n"
           "#define KESTRION_NETWORK_CHOOSERS \"" + choosers(outputs) + "\"\n";
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file with the region made anew; empty when its marks are missing.
std::string remade(const std::string& old, const Region& region) {
    if (region.begin.empty()) return region.text;
    const auto begin = old.find(region.begin + "\n");
    const auto end = old.find(region.end + "\n");
    if (begin == std::string::npos || end == std::string::npos || end < begin) return {};
    const auto from = begin + region.begin.size() + 1;
    return old.substr(0, from) + region.text + old.substr(end);
}

}  // namespace
}  // namespace kestrion

int main(int argc, char** argv) {
    using namespace kestrion;
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: kestrion-output-texts [--check] SOURCE-DIR\n";
        return 2;
    }
    const std::string dir = argv[argc - 1];
    const std::vector<OutputDeclaration> outputs = networkOutputs();
    const std::vector<Region> regions = {
        {"resources/station/monitor.conf", "# -- the network outputs' keys, made from their declarations (scripts/update-generated):",
         "# -- end of the network outputs' keys", configKeys(outputs) + "\n"},
        {"README.md", "<!-- the outputs, made from their declarations (scripts/update-generated) -->", "<!-- end of the outputs -->",
         readmeList(outputs)},
        {"src/exporters/network_choosers.h", "", "", choosersHeader(outputs)},
    };
    int status = 0;
    for (const auto& region : regions) {
        const std::string path = dir + "/" + region.file;
        const std::string old = readAll(path);
        const std::string now = remade(old, region);
        if (now.empty()) {
            std::cerr << region.file << ": the marks of what is made are missing\n";
            status = 1;
        } else if (now != old) {
            if (check) {
                std::cerr << region.file << " is stale: run scripts/update-generated\n";
                status = 1;
            } else {
                std::ofstream(path, std::ios::binary) << now;
                std::cout << "made " << region.file << "\n";
            }
        }
    }
    return status;
}
