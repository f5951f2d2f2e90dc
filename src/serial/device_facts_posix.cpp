#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "serial/device_facts.h"

namespace kestrion {
namespace {

namespace fs = std::filesystem;

std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool isNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Process folders of /proc, as pids.
std::vector<int> processes() {
    std::vector<int> pids;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename();
        if (isNumber(name)) pids.push_back(std::stoi(name));
    }
    return pids;
}

bool userIsInGroup(gid_t gid) {
    if (::getegid() == gid) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<std::size_t>(i)] == gid) return true;
    }
    return false;
}

// Only our own processes' descriptors are visible to an ordinary user; root sees all.
std::optional<DeviceHolder> holderOf(const fs::path& device) {
    const int self = static_cast<int>(::getpid());
    for (const int pid : processes()) {
        if (pid == self) continue;
        const fs::path fdDir = "/proc/" + std::to_string(pid) + "/fd";
        std::error_code ec;
        for (const auto& fd : fs::directory_iterator(fdDir, ec)) {
            std::error_code linkError;
            if (fs::read_symlink(fd.path(), linkError) == device) {
                return DeviceHolder{pid, firstLine("/proc/" + std::to_string(pid) + "/comm")};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

DeviceFacts inspectDevice(const std::string& deviceName) {
    DeviceFacts facts;
    struct stat st {};
    if (deviceName.empty() || ::stat(deviceName.c_str(), &st) != 0) return facts;
    if (const group* g = ::getgrgid(st.st_gid)) facts.group = g->gr_name;
    facts.userInGroup = userIsInGroup(st.st_gid);
    std::error_code ec;
    const fs::path real = fs::canonical(deviceName, ec);
    if (!ec) facts.holder = holderOf(real);
    return facts;
}

std::optional<UsbDevice> usbDeviceOf(const std::string& deviceName, const std::string& sysClassTty) {
    std::error_code ec;
    const fs::path real = fs::canonical(deviceName, ec);
    if (ec) return std::nullopt;
    // device/ is the USB interface (ttyACM) or the port below it (ttyUSB); the USB
    // device with its idVendor is one or two folders up.
    fs::path dir = fs::canonical(fs::path(sysClassTty) / real.filename() / "device", ec);
    if (ec) return std::nullopt;
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        if (!fs::exists(dir / "idVendor", ec)) continue;
        return UsbDevice{firstLine(dir / "idVendor"), firstLine(dir / "idProduct"), firstLine(dir / "manufacturer"),
                         firstLine(dir / "product"), firstLine(dir / "serial")};
    }
    return std::nullopt;
}

bool isProgramRunning(const std::string& processName) {
    for (const int pid : processes()) {
        if (firstLine("/proc/" + std::to_string(pid) + "/comm") == processName) return true;
    }
    return false;
}

}  // namespace kestrion
