#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/qt/QtProcess.h"
#include "tests/desktop/QtTestApplication.h"

using desktop::qt::QtProcess;

namespace {

class QtProcessTest : public desktop::test::QtTest {
protected:
    QtProcess process;
};

// Reads the pipe until its writer closes it.
std::string readAll(const std::filesystem::path& fifo) {
    const int fd = open(fifo.c_str(), O_RDONLY);
    std::string text;
    char buffer[4096];
    for (ssize_t got; fd >= 0 && (got = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
    }
    if (fd >= 0) {
        close(fd);
    }
    return text;
}

TEST_F(QtProcessTest, StartsADetachedChild) {
    EXPECT_TRUE(process.startDetached("/bin/true", {"--ignored", "a b"}));
    EXPECT_FALSE(process.startDetached("/no/such/program", {}));
}

TEST_F(QtProcessTest, PassesTheArgumentsVerbatimWithNoShellBetween) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("platform-args-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path fifo = folder / "arguments";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::string> arguments{"two words", "$HOME", "a;b|c && d", "'single'", "\"double\"", "",
                                             "back\\slash", "*", std::string(5000, 'x')};
    std::vector<std::string> command{"-c", "import sys; open(sys.argv[1], 'w').write('\\0'.join(sys.argv[2:]))",
                                     fifo.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());

    ASSERT_TRUE(process.startDetached("/usr/bin/python3", command));
    const std::string received = readAll(fifo);

    std::string expected;
    for (size_t i = 0; i < arguments.size(); ++i) {
        expected += (i ? std::string(1, '\0') : std::string()) + arguments[i];
    }
    EXPECT_EQ(received, expected);
    std::filesystem::remove_all(folder);
}

TEST_F(QtProcessTest, KnowsTheRunningExecutableAndTheCurrentDirectory) {
    const std::filesystem::path executable = process.executablePath();
    EXPECT_TRUE(executable.is_absolute());
    EXPECT_EQ(executable.filename(), "test_desktop");

    const std::string before = process.currentDirectory();
    const std::string folder = std::filesystem::temp_directory_path().string();
    ASSERT_TRUE(process.setCurrentDirectory(folder));
    EXPECT_EQ(std::filesystem::path(process.currentDirectory()), std::filesystem::canonical(folder));
    EXPECT_FALSE(process.setCurrentDirectory("/no/such/folder"));
    ASSERT_TRUE(process.setCurrentDirectory(before));
}

}  // namespace
