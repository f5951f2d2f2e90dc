#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "serial/device_facts.h"
#include "serial/port_names.h"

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

DeviceHolder holder(int pid) { return {pid, firstLine("/proc/" + std::to_string(pid) + "/comm")}; }

// The process with an flock on the node, from /proc/locks ("1: FLOCK ADVISORY WRITE PID MAJ:MIN:INODE 0 EOF",
// major and minor in hex). Careful programs lock a port, and the lock names its owner exactly.
std::optional<DeviceHolder> lockHolderOf(const struct stat& node) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, type, mode, access, id;
        int pid = 0;
        fields >> number >> type;
        if (type == "->") fields >> type;  // a waiter, listed under the holder
        fields >> mode >> access >> pid >> id;
        unsigned major = 0, minor = 0;
        unsigned long inode = 0;
        if (type != "FLOCK" || std::sscanf(id.c_str(), "%x:%x:%lu", &major, &minor, &inode) != 3) continue;
        if (major != ::major(node.st_dev) || minor != ::minor(node.st_dev) || inode != node.st_ino) continue;
        // The lock keeps the pid of the process that took it, which may have passed the
        // descriptor on and ended (flock(1) does).
        if (auto h = holder(pid); !h.program.empty()) return h;
    }
    return std::nullopt;
}

// Whether a process's descriptor `fd` is the master side of the pseudo-terminal /dev/pts/N.
bool isMasterOf(const fs::path& fdDir, const fs::path& fd, const fs::path& device) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(fd, ec);
    if (ec || (target != "/dev/ptmx" && target != "/dev/pts/ptmx")) return false;
    std::ifstream info(fdDir.parent_path() / "fdinfo" / fd.filename());
    for (std::string line; std::getline(info, line);) {
        if (line.rfind("tty-index:", 0) != 0) continue;
        const std::size_t digits = line.find_first_not_of(" \t", 10);
        return digits != std::string::npos && "/dev/pts/" + line.substr(digits) == device.string();
    }
    return false;
}

// Otherwise any process with the node open. Only our own processes' descriptors are
// visible to an ordinary user; root sees all. A process that holds the other end of a
// pseudo-terminal as well (a simulated meter, keeping its side open) is the device, not a
// program that took it.
std::optional<DeviceHolder> openerOf(const fs::path& device) {
    const int self = static_cast<int>(::getpid());
    for (const int pid : processes()) {
        if (pid == self) continue;
        const fs::path fdDir = "/proc/" + std::to_string(pid) + "/fd";
        std::error_code ec;
        bool holds = false, otherEnd = false;
        for (const auto& fd : fs::directory_iterator(fdDir, ec)) {
            std::error_code linkError;
            holds |= fs::read_symlink(fd.path(), linkError) == device;
            otherEnd |= isMasterOf(fdDir, fd.path(), device);
        }
        if (holds && !otherEnd) return holder(pid);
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
    facts.holder = lockHolderOf(st);
    if (!facts.holder && !ec) facts.holder = openerOf(real);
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

StableNames stableNamesOf(const std::string& deviceName) {
    StableNames names;
    std::error_code error;
    const auto device = fs::canonical(deviceName, error);
    if (error) return names;
    for (auto [folder, list] : {std::pair{"by-id", &names.byId}, std::pair{"by-path", &names.byPath}}) {
        for (const auto& entry : fs::directory_iterator(fs::path(deviceDirectory()) / "serial" / folder, error)) {
            std::error_code broken;
            if (entry.is_symlink(broken) && fs::canonical(entry.path(), broken) == device && !broken) {
                list->push_back(entry.path().string());
            }
        }
        std::sort(list->begin(), list->end());
    }
    return names;
}

}  // namespace kestrion
