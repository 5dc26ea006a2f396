#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "engine/platform/FileUtils.h"

namespace duroz2d {
namespace {

// A packager whose reads wait until the test lets them finish.
class HeldPackager : public FilePackager {
public:
    bool isPackagePath(const std::string& path) override { return path.rfind("held.pkg/", 0) == 0; }
    std::string findPackagePath(const std::string&) override { return ""; }
    bool readPackageData(const std::string&, ResizableBuffer* buffer) override {
        reading = true;
        while (!released) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        buffer->resize(1);
        static_cast<char*>(buffer->buffer())[0] = 'x';
        finished = true;
        return true;
    }

    std::atomic<bool> reading{false};
    std::atomic<bool> released{false};
    std::atomic<bool> finished{false};
};

// The loader's worker may be reading from the packager while the main
// thread takes it out to destroy it: the swap waits for that read.
TEST(FilePackagerSwap, ReplacingThePackagerWaitsForTheReadsInFlight) {
    FileUtils* files = FileUtils::getInstance();
    HeldPackager packager;
    files->setNormalPackager(&packager);
    auto read = std::async(std::launch::async, [files] { return files->getStringFromFile("held.pkg/a"); });
    while (!packager.reading) {
        std::this_thread::yield();
    }
    auto swap = std::async(std::launch::async, [files] { files->setNormalPackager(nullptr); });
    EXPECT_EQ(swap.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    packager.released = true;
    swap.get();
    EXPECT_TRUE(packager.finished);
    EXPECT_EQ(read.get(), "x");
    EXPECT_EQ(files->getNormalPackager(), nullptr);
}

TEST(FilePackagerSwap, InstallingTheSamePackagerAgainDoesNotWait) {
    FileUtils* files = FileUtils::getInstance();
    HeldPackager packager;
    packager.released = true;
    files->setNormalPackager(&packager);
    files->setNormalPackager(&packager);
    EXPECT_EQ(files->getStringFromFile("held.pkg/a"), "x");
    files->setNormalPackager(nullptr);
}

}  // namespace
}  // namespace duroz2d
