#include "monitor/file_path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

namespace kestrion {
namespace {

// A UTF-8 path names the same file through the system's own calls and comes back unchanged,
// whatever its letters; on Windows that is past every ANSI code page.
TEST(FilePath, NamesFilesInAnyLettersAndComesBackUnchanged) {
    const auto folder = std::filesystem::temp_directory_path() /
                        filePath("kestrion Иван 数据's " + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    const std::string name = utf8Path(folder / filePath("запись.csv"));
    EXPECT_EQ(utf8Path(filePath(name)), name);
    EXPECT_NE(name.find("Иван 数据's"), std::string::npos);
    std::ofstream(filePath(name)) << "time\n";
    std::ifstream in(filePath(name));
    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "time");
    in.close();
    std::filesystem::remove_all(folder);

    // A byte that is no UTF-8 (a config file in another encoding) names no file, and throws nothing.
    EXPECT_NO_THROW(filePath("C:\\\xC8\xE2\xE0\xED"));
    EXPECT_FALSE(std::filesystem::exists(filePath("\xFF\xFE missing")));
}

}  // namespace
}  // namespace kestrion
