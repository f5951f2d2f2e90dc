#include "monitor/recording/recording_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace kestrion {
namespace {

namespace fs = std::filesystem;
using Fault = RecordingFile::Fault;

class RecordingFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("kestrion-recording-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(RecordingFileTest, OnlyARegularFileOfABoundedSizeIsRead) {
    std::ofstream(folder / "small.csv", std::ios::binary) << "time,dose_rate_uR_h\n";
    struct Case {
        fs::path path;
        Fault fault;
    };
    std::vector<Case> cases = {
        {folder / "small.csv", Fault::None},
        {folder, Fault::NotAFile},
        {folder / "missing.csv", Fault::CannotOpen},
    };
#ifndef _WIN32  // MinGW's runtime makes no file past 4 GiB, and has no /dev/zero
    // Sparse: a terabyte that takes no room on the disk.
    std::ofstream(folder / "huge.csv") << "time,dose_rate_uR_h\n";
    fs::resize_file(folder / "huge.csv", std::uint64_t{1} << 40);
    cases.push_back({folder / "huge.csv", Fault::TooLarge});
    cases.push_back({"/dev/zero", Fault::NotAFile});  // it never ends
#endif
    for (const auto& c : cases) {
        const RecordingFile file = openRecordingFile(c.path);
        EXPECT_EQ(file.fault, c.fault) << c.path;
    }
    RecordingFile small = openRecordingFile(folder / "small.csv");
    EXPECT_EQ(small.size, 20u);
    EXPECT_EQ(small.in.tellg(), 0);
}

}  // namespace
}  // namespace kestrion
