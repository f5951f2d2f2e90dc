#include "monitor/recording_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    // The test's own streams are closed by now, as its locals end before this runs; Windows would
    // not delete a file still open.
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(RecordingFileTest, OnlyARegularFileOfABoundedSizeIsRead) {
    std::ofstream(folder / "small.csv") << "time,dose_rate_uR_h\n";
    // Sparse: a terabyte that takes no room on the disk.
    std::ofstream(folder / "huge.csv") << "time,dose_rate_uR_h\n";
    fs::resize_file(folder / "huge.csv", std::uint64_t{1} << 40);

    const struct {
        fs::path path;
        Fault fault;
    } cases[] = {
        {folder / "small.csv", Fault::None},
        {folder / "huge.csv", Fault::TooLarge},
        {folder, Fault::NotAFile},
        {"/dev/zero", Fault::NotAFile},  // it never ends
        {folder / "missing.csv", Fault::CannotOpen},
    };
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
