/*
 * Checks that a file is replaced whole or not at all. An AtomicFile is opened, written through
 * stream() and ends either in commit(), which puts the new text at the target, or in its
 * destructor, which must leave the old target and no temporary file. open and commit return an
 * empty text on success and the reason on failure. The cases then go through targets that are
 * missing, have long names, are symbolic links or, outside Windows, are pipes and devices.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "files/AtomicFile.h"

namespace fs = std::filesystem;
using modules::AtomicFile;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    // The process number keeps test programs that run at the same time out of each other's
    // folders.
    fs::path folder = fs::temp_directory_path() / ("velmora-atomic-" + std::to_string(getpid()));
    fs::path target = folder / "data.csv";

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    // The bytes as they are on disk, line ends included.
    static std::string contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // next step.
    void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // Everything in the folder but the target.
    int strayFiles() const
    {
        int count = 0;
        // Each comparison adds 1 for an entry other than the target, so a temporary file left
        // behind raises the count.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            count += entry.path() != target;
        return count;
    }
};

TEST_F(AtomicFileTest, ReplacesTheTargetOnlyAtCommit)
{
    write(target, "old");
    {
        AtomicFile file(target.string());
        ASSERT_EQ(file.open(), "");
        file.stream() << "new";
        // Without the flush the new text could still sit in the stream's buffer, and finding the
        // old text in the target would prove little.
        file.stream().flush();
        EXPECT_EQ(contents(target), "old");
        ASSERT_EQ(file.commit(), "");
    }
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(strayFiles(), 0);
}

TEST_F(AtomicFileTest, AFileNeverCommittedLeavesTheTargetAndNoTrace)
{
    write(target, "old");
    {
        // Destroyed at the end of this block without a commit, so the checks below see what the
        // destructor leaves.
        AtomicFile file(target.string());
        ASSERT_EQ(file.open(), "");
        file.stream() << "half a row";
    }
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(strayFiles(), 0);
}

// Line ends stay line feeds on every system, so that files move between them unchanged.
TEST_F(AtomicFileTest, CreatesAMissingTargetWithTheBytesAsWritten)
{
    AtomicFile file(target.string());
    ASSERT_EQ(file.open(), "");
    file.stream() << "first\nsecond\n";
    ASSERT_EQ(file.commit(), "");
    EXPECT_EQ(contents(target), "first\nsecond\n");
}

TEST_F(AtomicFileTest, SaysWhyItCannotOpen)
{
    // The last name has 256 characters, one more than the 255 that common file systems take.
    const struct {
        const char* name;
        fs::path path;
    } cases[] = {
        {"missing folder", folder / "missing" / "data.csv"},
        {"a folder as target", folder},
        {"a name longer than the folder takes", folder / std::string(256, 'n')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AtomicFile file(c.path.string());
        EXPECT_NE(file.open(), "");
        // A commit after a failed open must fail as well, not pass for a finished write.
        EXPECT_NE(file.commit(), "");
    }
    EXPECT_EQ(strayFiles(), 0);
}

// The temporary file's name beside it must fit wherever the target's does.
TEST_F(AtomicFileTest, KeepsATargetWithTheLongestNameTheFolderTakes)
{
    // A name of 255 characters leaves no room for a suffix, so the temporary name cannot be the
    // target's name with something added.
    const fs::path longest = folder / std::string(255, 'n');
    AtomicFile file(longest.string());
    ASSERT_EQ(file.open(), "");
    file.stream() << "kept";
    ASSERT_EQ(file.commit(), "");
    EXPECT_EQ(contents(longest), "kept");
}

TEST_F(AtomicFileTest, ALinkIsFollowedNotReplaced)
{
    const fs::path real = folder / "real.csv";
    const fs::path link = folder / "link.csv";
    const fs::path middle = folder / "middle.csv";
    const struct {
        const char* what;
        // Where link.csv leads, and what middle.csv is, if anything.
        fs::path linkTarget;
        fs::path middleTarget;
        bool realExists;
    } cases[] = {
        {"a link to a file", real, fs::path(), true},
        // A link to a file not made yet once became a file itself.
        {"a link to a file not made yet", real, fs::path(), false},
        {"a relative link to a file not made yet", "real.csv", fs::path(), false},
        {"a link to a link to a file not made yet", middle, real, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts without the three files; removing a link removes the link itself, not
        // what it leads to.
        fs::remove(real);
        fs::remove(link);
        fs::remove(middle);
        if (c.realExists)
            write(real, "old");
        std::error_code error;
        // A relative target such as real.csv counts from the link's folder, not from the working
        // directory.
        fs::create_symlink(c.linkTarget, link, error);
        if (error)
            GTEST_SKIP() << "this system makes no symbolic links: " << error.message();
        if (!c.middleTarget.empty())
            fs::create_symlink(c.middleTarget, middle);
        AtomicFile file(link.string());
        ASSERT_EQ(file.open(), "");
        file.stream() << "new";
        ASSERT_EQ(file.commit(), "");
        // A rename onto link.csv itself would turn the link into a regular file and leave real.csv
        // without the new text.
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(contents(real), "new");
    }
}

TEST_F(AtomicFileTest, ALinkThatLeadsNowhereWritableFailsAndStays)
{
    const fs::path link = folder / "link.csv";
    const fs::path loop = folder / "loop.csv";
    const struct {
        const char* what;
        fs::path from;
        fs::path to;
        const char* expected;
    } cases[] = {
        {"a link into a missing folder", link, folder / "missing" / "new.csv", "it leads to "},
        {"links in a loop", link, loop, "loop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code error;
        fs::create_symlink(c.to, c.from, error);
        if (error)
            GTEST_SKIP() << "this system makes no symbolic links: " << error.message();
        // Closes the loop: link.csv leads to loop.csv and loop.csv back to link.csv, so following
        // them finds no end.
        if (c.to == loop)
            fs::create_symlink(link, loop);
        AtomicFile file(link.string());
        const std::string problem = file.open();
        EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
        EXPECT_NE(file.commit(), "");
        EXPECT_TRUE(fs::is_symlink(link));
        // Both links go before the final count, which would otherwise take them for stray files.
        fs::remove(link);
        fs::remove(loop);
    }
    EXPECT_EQ(strayFiles(), 0);
}

#ifndef _WIN32
// Opening a pipe for writing waits for a reader, and a device keeps nothing.
TEST_F(AtomicFileTest, WhatIsNoRegularFileIsRefusedUnlessAnyTargetIsTaken)
{
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A reader that waits for nothing, so that a pipe opened all the same
    // answers at once instead of hanging the test.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const fs::path link = folder / "link.csv";
    const struct {
        const char* what;
        fs::path path;
        // Where link.csv leads, if it is used.
        fs::path linkTarget;
    } cases[] = {
        {"a pipe", pipe, fs::path()},
        {"a link to a pipe", link, pipe},
        {"a link to a device", link, "/dev/null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(link);
        if (!c.linkTarget.empty())
            fs::create_symlink(c.linkTarget, link);
        {
            AtomicFile file(c.path.string());
            const std::string problem = file.open();
            EXPECT_NE(problem.find("it is not a regular file"), std::string::npos) << problem;
            if (!c.linkTarget.empty()) {
                EXPECT_EQ(problem.rfind("it leads to " + c.linkTarget.string() + ", ", 0), 0u) << problem;
            }
            EXPECT_NE(file.commit(), "");
        }
        char byte;
        // The reader does not wait, so read gives 0 when no writer has the pipe open and -1 when
        // one has but sent nothing; only written bytes give more than 0.
        EXPECT_LE(read(reader, &byte, 1), 0) << "something was written into the pipe";
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));

        // A batch program's output may go there.
        AtomicFile file(c.path.string(), AtomicFile::Targets::ANY);
        ASSERT_EQ(file.open(), "");
        file.stream() << "row\n";
        EXPECT_EQ(file.commit(), "");
        char row[8];
        // A pipe hands over the row at once; in the round for the device the pipe is not the
        // target and must stay empty.
        const ssize_t got = read(reader, row, sizeof row);
        EXPECT_EQ(std::string(row, got > 0 ? static_cast<size_t>(got) : 0), c.linkTarget == "/dev/null" ? "" : "row\n");
    }
    ::close(reader);
}
#endif

} // namespace
