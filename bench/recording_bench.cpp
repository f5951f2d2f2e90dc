// Reading recordings: a week of one-second readings and a year of ten-second readings are
// written, then read back, each in a child process so its peak memory is its own. Printed
// for each: rows, the time to read, the ratio to a plain pass that only counts the lines
// (target at most 10), and the peak resident memory (target at most 300 MB for the year).
// Then `kestrion-cli stats` on the week, against the line count (target at most 2) and
// against Python's csv module summing the dose rate column (target at most 0.1), and against
// `wc -l` (target under 3). Then `stats` held to one core, to two, and to two with a busy
// loop on one of them (target: the busy two within 1.1 x the one, and under 3 x wc -l held
// alike on the week), and the least CPU it takes on the year with every core free (target at
// most 1.5 x its least CPU on one core).
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "monitor/recording/csv_format.h"
#include "monitor/recording/recording.h"

using namespace kestrion;
using Clock = std::chrono::steady_clock;

namespace {

void write(const std::filesystem::path& path, std::size_t rows, int step) {
    std::ofstream out(path, std::ios::binary);
    out << csvHeader() << '\n';
    Reading r;
    const auto start = std::chrono::system_clock::time_point(std::chrono::seconds(1'797'000'000));
    const double fixed[kQuantityCount] = {27, 32, 40, 28, 13, 27, 1234567, 120, 21.5, 19, 24.2, 745.2, 740.8, 752.1, 4100, 12, 1523, 1910};
    for (std::size_t i = 0; i < rows; ++i) {
        r.time = start + std::chrono::seconds(i * step);
        r.utcOffsetMinutes = 60;
        for (std::size_t q = 0; q < kQuantityCount; ++q) r.values[q] = fixed[q];
        r.values[0] = 20 + static_cast<double>((i * 7919) % 150) / 10;  // a wandering dose rate
        r.values[6] = 1234567.0 + static_cast<double>(i) * 5;
        out << csvRow(r) << '\n';
    }
}

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Runs a program directly, its output to /dev/null: a shell around it would add its own start
// to what is timed. Its CPU time in seconds to `cpu`.
bool run(std::vector<std::string> arguments, double* cpu = nullptr) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    const bool ran = failed == 0 && ::wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (cpu) {
        *cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return ran;
}

// The best of three runs of a program, in seconds; -1 when it fails. The least CPU time of
// the three to `leastCpu`.
double timed(const std::vector<std::string>& arguments, double* leastCpu = nullptr) {
    double best = -1, least = -1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto start = Clock::now();
        double cpu = 0;
        if (!run(arguments, &cpu)) return -1;
        const double took = seconds(start);
        if (best < 0 || took < best) best = took;
        if (least < 0 || cpu < least) least = cpu;
    }
    if (leastCpu) *leastCpu = least;
    return best;
}

// The best of three line counts of a file, in seconds.
double lineCount(const std::filesystem::path& path) {
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        std::ifstream in(path, std::ios::binary);
        std::vector<char> buffer(1 << 20);
        std::size_t lines = 0;
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
            lines += static_cast<std::size_t>(std::count(buffer.data(), buffer.data() + in.gcount(), '\n'));
        }
        const double took = seconds(start);
        if (lines > 0 && (best < 0 || took < best)) best = took;
    }
    return best;
}

// Runs `work` in a child; its result in seconds and the child's peak resident memory in MB.
template <typename Work>
std::pair<double, double> inChild(Work work) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {0, 0};
    const pid_t child = ::fork();
    if (child == 0) {
        const double result = work();
        (void)!::write(pipe[1], &result, sizeof result);
        ::_exit(0);
    }
    double result = 0;
    (void)!::read(pipe[0], &result, sizeof result);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    ::close(pipe[0]);
    ::close(pipe[1]);
    return {result, usage.ru_maxrss / 1024.0};
}

void measure(const char* name, const std::filesystem::path& path) {
    const auto bytes = std::filesystem::file_size(path);
    std::size_t rows = 0;
    const auto plain = inChild([&] { return lineCount(path); });
    const auto read = inChild([&] {
        const auto start = Clock::now();
        std::ifstream in(path, std::ios::binary);
        const Recording recording = readRecording(in, bytes);
        const double took = seconds(start);
        return recording.readings.size() > 0 && recording.skipped == 0 ? took : -1;
    });
    {
        std::ifstream in(path, std::ios::binary);
        rows = readRecording(in, bytes).readings.size();
    }
    std::printf("%-5s %8zu rows, %6.1f MB: read in %.2f s; plain line count %.3f s; ratio %.1f (target <= 10); "
                "peak %.0f MB\n",
                name, rows, bytes / 1e6, read.first, plain.first, read.first / plain.first, read.second);
}

// The best of three runs of a program held to `cores` (taskset's list), with a loop spinning on
// `busyCore` meanwhile when it is not -1.
double held(const std::string& cores, int busyCore, std::vector<std::string> arguments) {
    pid_t busy = 0;
    if (busyCore >= 0 && (busy = ::fork()) == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(busyCore, &one);
        ::sched_setaffinity(0, sizeof one, &one);
        volatile unsigned spin = 0;
        for (;;) spin = spin + 1;
    }
    arguments.insert(arguments.begin(), {"taskset", "-c", cores});
    const double took = timed(arguments);
    if (busy > 0) {
        ::kill(busy, SIGKILL);
        ::waitpid(busy, nullptr, 0);
    }
    return took;
}

void heldToCores(const std::string& week, const std::string& year) {
    cpu_set_t allowed;
    std::vector<int> cores;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        for (int c = 0; c < CPU_SETSIZE && cores.size() < 2; ++c) {
            if (CPU_ISSET(c, &allowed)) cores.push_back(c);
        }
    }
    if (cores.size() < 2) {
        std::printf("stats held to cores: skipped, this process may run on fewer than two\n");
        return;
    }
    const std::string one = std::to_string(cores[0]), two = one + "," + std::to_string(cores[1]);
    for (const auto& [name, file] : {std::pair{"week", week}, std::pair{"year", year}}) {
        const std::vector<std::string> stats{KESTRION_CLI, "stats", file};
        const double single = held(one, -1, stats), free = held(two, -1, stats), busy = held(two, cores[1], stats);
        std::printf("stats on the %s held to one core %.3f s, to two %.3f s, to two with one busy %.3f s: busy two / one "
                    "%.2f (target <= 1.1), busy two / free two %.2f\n",
                    name, single, free, busy, busy / single, busy / free);
        if (file == week) {
            const double wc = held(two, cores[1], {"wc", "-l", file});
            std::printf("stats on the week held to two with one busy: %.1f x wc -l held alike in %.3f s (target < 3)\n",
                        busy / wc, wc);
        }
    }
    // Threads that share the work take no more CPU than one alone would; one that spun while
    // it waited would.
    double cpu = 0, alone = 0;
    timed({KESTRION_CLI, "stats", year}, &cpu);
    timed({"taskset", "-c", one, KESTRION_CLI, "stats", year}, &alone);
    std::printf("stats on the year with every core free takes %.3f s of CPU, %.2f x its %.3f s on one core (target <= "
                "1.5)\n",
                cpu, cpu / alone, alone);
}

}  // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / ("kestrion-bench-recording-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    write(dir / "week.csv", 7 * 86400, 1);
    write(dir / "year.csv", 365 * 8640, 10);
    measure("week", dir / "week.csv");
    measure("year", dir / "year.csv");

    const auto week = (dir / "week.csv").string();
    const double plain = lineCount(week);
    const double stats = timed({KESTRION_CLI, "stats", week});
    const double python = timed({"python3", "-c",
                                 "import csv, sys\n"
                                 "rows = csv.reader(open(sys.argv[1], newline=''))\n"
                                 "column = next(rows).index('dose_rate_uR_h')\n"
                                 "print(sum(float(row[column]) for row in rows if row[column]))",
                                 week});
    // GNU wc, the fastest line count at hand, as a process on the same file as stats is.
    const double wc = timed({"wc", "-l", week});
    std::printf("stats on the week in %.3f s: %.1f x the line count (target <= 2), %.2f x Python's csv summing one "
                "column in %.2f s (target <= 0.1), %.1f x wc -l in %.3f s (target < 3)\n",
                stats, stats / plain, stats / python, python, stats / wc, wc);
    heldToCores(week, (dir / "year.csv").string());
    std::printf("target for the year: peak <= 300 MB\n");
    std::filesystem::remove_all(dir);
}
