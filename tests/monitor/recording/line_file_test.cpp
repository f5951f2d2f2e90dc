// The log that loses nothing: what it finds, rotation (moved, deleted or truncated under
// it), and a disk that fills.
#include "monitor/recording/line_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace kestrion {
namespace {

TEST(LineFile, HeaderOnlyWhenNewAndEveryLineOnDisk) {
    const auto path = std::filesystem::temp_directory_path() / ("kestrion-line-" + std::to_string(::getpid()));
    std::filesystem::remove(path);
    {
        LineFile file(path.string(), "head");
        ASSERT_TRUE(file.isOpen());
        EXPECT_TRUE(file.append("one"));
        std::ifstream now(path);  // flushed as written, before the file is closed
        std::string all((std::istreambuf_iterator<char>(now)), std::istreambuf_iterator<char>());
        EXPECT_EQ(all, "head\none\n");
    }
    LineFile(path.string(), "head").append("two");
    {
        std::ifstream in(path);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(all, "head\none\ntwo\n");
    }  // closed before it is removed, as Windows wants
    std::filesystem::remove(path);

    LineFile nowhere("/nonexistent/dir/file.csv", "head");
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_EQ(describeFileError(nowhere.error()), "/nonexistent/dir/file.csv: No such file or directory");
    EXPECT_FALSE(nowhere.append("x"));
}

// Two stations on one file: the second writes nothing, says who has it, and takes over once
// the first has let it go.
TEST(LineFile, OneWriterAtATime) {
    const auto path = std::filesystem::temp_directory_path() / ("kestrion-taken-" + std::to_string(::getpid()));
    std::filesystem::remove(path);
    auto first = std::make_unique<LineFile>(path.string(), "head");
    ASSERT_TRUE(first->append("one"));
    LineFile second(path.string(), "head");
    EXPECT_FALSE(second.isOpen());
    EXPECT_FALSE(second.append("two"));
#ifdef __linux__
    EXPECT_EQ(describeFileError(second.error()),
              path.string() + ": recorded by another Kestrion (process " + std::to_string(::getpid()) + ") already");
#else
    EXPECT_EQ(second.error().kind, FileError::Kind::Taken);
#endif
    first.reset();
    EXPECT_TRUE(second.append("three"));
    second.reopen();  // a rotation keeps it
    EXPECT_FALSE(LineFile(path.string(), "head").isOpen());
    EXPECT_TRUE(second.append("four"));
    std::ifstream in(path);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "head\none\nthree\nfour\n");
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A crash mid-row, a file of another program: what is already there decides how we go on.
TEST(LineFile, WhatIsAlreadyThere) {
    const auto path = std::filesystem::temp_directory_path() / ("kestrion-there-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        std::string header, before, after;  // after: empty when the file is refused
    };
    const Case cases[] = {
        {"a partial row is ended first", "head", "head\none,2", "head\none,2\ntwo\n"},
        {"a partial JSON line too", "", "{\"a\":", "{\"a\":\ntwo\n"},
        {"a whole file goes on", "head", "head\r\none\n", "head\r\none\ntwo\n"},
        {"another header is refused", "head", "time,other\n1,2\n", ""},
    };
    for (const auto& c : cases) {
        write(path, c.before);
        LineFile file(path.string(), c.header);
        EXPECT_EQ(file.isOpen(), !c.after.empty()) << c.name;
        if (c.after.empty()) {
            EXPECT_EQ(file.error(), (FileError{.kind = FileError::Kind::NotOurs, .path = path.string(), .found = "time,other",
                                               .ours = "head"}));
            EXPECT_FALSE(file.append("two"));
            EXPECT_EQ(contents(path), c.before) << c.name;
            continue;
        }
        EXPECT_TRUE(file.append("two"));
        EXPECT_EQ(contents(path), c.after) << c.name;
    }
    std::filesystem::remove(path);
}

#ifndef _WIN32  // Windows moves or deletes no open file
// logrotate without copytruncate: the next line starts a new file at the path, header first,
// and nothing is lost or written twice.
TEST(LineFile, AFileMovedAwayOrDeletedIsFollowedByANewOne) {
    const auto dir = std::filesystem::temp_directory_path() / ("kestrion-rotate-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "log.csv", moved = dir / "log.csv.1";
    for (const bool deleted : {false, true}) {
        std::filesystem::remove(path);
        LineFile file(path.string(), "head");
        EXPECT_TRUE(file.append("one"));
        if (deleted) std::filesystem::remove(path);
        else std::filesystem::rename(path, moved);
        EXPECT_TRUE(file.append("two"));
        EXPECT_EQ(contents(path), "head\ntwo\n") << deleted;
        if (!deleted) {
            EXPECT_EQ(contents(moved), "head\none\n");
        }
        std::filesystem::rename(path, moved);
        file.reopen();  // SIGHUP after the move: the same
        EXPECT_TRUE(file.append("three"));
        EXPECT_EQ(contents(path), "head\nthree\n") << deleted;
    }
    std::filesystem::remove_all(dir);
}
#endif

#ifndef _WIN32  // Windows truncates no file that another holds open
// logrotate's copytruncate: the file is copied away and cut to nothing, or cut mid-row by a
// hand. The next line goes into whole lines, with the header first when nothing is left;
// a SIGHUP after the cut goes on the same way.
TEST(LineFile, AFileCutShortUnderItKeepsWholeLinesAndItsHeader) {
    const auto path = std::filesystem::temp_directory_path() / ("kestrion-truncated-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        std::uintmax_t cutTo;
        bool reopened;
        const char* after;
    };
    const Case cases[] = {
        {"cut to nothing", 0, false, "head\nthree\n"},
        {"cut mid-header", 2, false, "head\nthree\n"},
        {"cut mid-row", 11, false, "head\none\nthree\n"},
        {"cut to a row's end", 9, false, "head\none\nthree\n"},
        {"cut to nothing, then SIGHUP", 0, true, "head\nthree\n"},
        {"cut mid-header, then SIGHUP", 2, true, "head\nthree\n"},
        {"cut mid-row, then SIGHUP", 11, true, "head\none\ntw\nthree\n"},  // the rest of a row, ended
    };
    for (const auto& c : cases) {
        std::filesystem::remove(path);
        LineFile file(path.string(), "head");
        EXPECT_TRUE(file.append("one"));
        EXPECT_TRUE(file.append("two"));
        std::filesystem::resize_file(path, c.cutTo);
        if (c.reopened) file.reopen();
        EXPECT_TRUE(file.append("three"));
        EXPECT_EQ(contents(path), c.after) << c.name;
        EXPECT_TRUE(file.append("four"));
        EXPECT_EQ(contents(path), std::string(c.after) + "four\n") << c.name;
    }
    std::filesystem::remove(path);
}
#endif

#ifndef _WIN32
// A full disk (here a file size limit) cuts rows short, once or many times in a row, even
// right after a copytruncate: what got out of them is taken back, never padded, and once the
// disk takes writes again, the header that could not be written comes first.
TEST(LineFile, ADiskThatFillsAndFreesLeavesWholeLines) {
    const auto path = std::filesystem::temp_directory_path() / ("kestrion-full-" + std::to_string(::getpid()));
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto limit = [&old](rlim_t bytes) {
        rlimit now = old;
        now.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &now);
    };
    {
        std::filesystem::remove(path);
        limit(0);
        LineFile file(path.string(), "head");
        EXPECT_TRUE(file.isOpen());
        EXPECT_FALSE(file.append("one"));
        limit(12);  // room for the header and "one", then 3 bytes of each longer row
        EXPECT_TRUE(file.append("one"));
        EXPECT_FALSE(file.append("three"));
        EXPECT_FALSE(file.append("three again"));
        EXPECT_FALSE(file.append("and again"));
        EXPECT_EQ(contents(path), "head\none\n");
        ::setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_TRUE(file.append("four"));
        EXPECT_EQ(contents(path), "head\none\nfour\n");
    }
    {
        std::filesystem::remove(path);
        LineFile file(path.string(), "head");
        EXPECT_TRUE(file.append("one"));
        EXPECT_TRUE(file.append("two"));
        std::filesystem::resize_file(path, 0);  // copytruncate, with the disk full
        limit(2);
        EXPECT_FALSE(file.append("three"));
        EXPECT_FALSE(file.append("three again"));
        EXPECT_EQ(contents(path), "");
        ::setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_TRUE(file.append("four"));
        EXPECT_EQ(contents(path), "head\nfour\n");
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    std::filesystem::remove(path);
}
#endif

}  // namespace
}  // namespace kestrion
