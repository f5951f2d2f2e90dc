// kestrion-cli's network outputs on Linux: kestrion-network.so, loaded the first time the
// catalogue is asked for them, which only monitor does. It lies beside the program in a build
// tree, and in its own folder of the libraries once installed; where neither holds it, monitor
// goes on with the record files alone, and says why.
#include <dlfcn.h>

#include <filesystem>
#include <iostream>

#include "exporters/network_outputs.h"

namespace kestrion {

std::vector<OutputDeclaration> networkOutputs() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    for (const auto& folder : {program, program / KESTRION_NETWORK_FROM_PROGRAM}) {
        const auto path = (folder / "kestrion-network.so").lexically_normal();
        if (!std::filesystem::exists(path, error)) continue;
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept until the end
        using Entry = void (*)(std::vector<OutputDeclaration>&);
        const auto entry = library ? reinterpret_cast<Entry>(::dlsym(library, "kestrionNetworkOutputs")) : nullptr;
        if (!entry) {
            const char* why = ::dlerror();
            std::cerr << "kestrion-cli: the network outputs cannot be loaded: " << (why ? why : path.c_str()) << '\n';
            return {};
        }
        std::vector<OutputDeclaration> outputs;
        entry(outputs);
        return outputs;
    }
    std::cerr << "kestrion-cli: the network outputs are missing: no kestrion-network.so in " << program.string()
              << " or " << (program / KESTRION_NETWORK_FROM_PROGRAM).lexically_normal().string() << '\n';
    return {};
}

}  // namespace kestrion
