#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/2d/Director.h"
#include "engine/network/Downloader.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/NetworkFixtures.h"

namespace duroz2d {
namespace network {
namespace {

namespace fs = std::filesystem;

struct Progress {
    int64_t bytesReceived;
    int64_t totalBytesReceived;
    int64_t totalBytesExpected;
};

// One end of a task: success or error, as the callbacks told it.
struct Ending {
    std::string identifier;
    bool succeeded = false;
    std::string data;
    int errorCode = 0;
    int errorCodeInternal = 0;
    std::string errorStr;
    bool onMainThread = false;
    bool insideFrame = false;
};

class DownloaderTest : public ::testing::Test {
protected:
    DownloaderTest() { install(*downloader); }
    ~DownloaderTest() override {
        downloader.reset();
        Director::destroyInstance();
    }

    void install(Downloader& d) {
        const std::thread::id mainThread = std::this_thread::get_id();
        auto end = [this, mainThread](const DownloadTask& task) -> Ending& {
            endings.emplace_back();
            endings.back().identifier = task.identifier;
            endings.back().onMainThread = std::this_thread::get_id() == mainThread;
            endings.back().insideFrame = test::insideStepFrame();
            return endings.back();
        };
        d.onTaskProgress = [this](const DownloadTask&, int64_t bytes, int64_t total, int64_t expected) {
            progress.push_back({bytes, total, expected});
        };
        d.onFileTaskSuccess = [end](const DownloadTask& task) { end(task).succeeded = true; };
        d.onDataTaskSuccess = [end](const DownloadTask& task, std::vector<unsigned char>& data) {
            Ending& ending = end(task);
            ending.succeeded = true;
            ending.data.assign(data.begin(), data.end());
        };
        d.onTaskError = [end](const DownloadTask& task, int code, int internal, const std::string& text) {
            Ending& ending = end(task);
            ending.errorCode = code;
            ending.errorCodeInternal = internal;
            ending.errorStr = text;
        };
    }

    bool waitForEndings(size_t count) {
        return test::stepFramesUntil([&] { return endings.size() >= count; });
    }

    // The reports must add up, never go back, and end with the whole count.
    void expectProgressUpTo(int64_t size) {
        ASSERT_FALSE(progress.empty());
        int64_t sum = 0;
        int64_t previous = 0;
        for (const Progress& p : progress) {
            sum += p.bytesReceived;
            EXPECT_EQ(p.totalBytesReceived, sum);
            EXPECT_GE(p.totalBytesReceived, previous);
            EXPECT_EQ(p.totalBytesExpected, size);
            previous = p.totalBytesReceived;
        }
        EXPECT_EQ(progress.back().totalBytesReceived, size);
    }

    // Nothing under the storage path's folder but what is expected there.
    static std::vector<std::string> filesIn(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().lexically_relative(dir).string());
            }
        }
        return names;
    }

    test::LoopbackHttpServer server;
    test::TempDir dir;
    std::unique_ptr<Downloader> downloader = std::make_unique<Downloader>();
    std::vector<Progress> progress;
    std::vector<Ending> endings;
};

TEST_F(DownloaderTest, AFileDownloadWritesTheBytesUnderTheStoragePath) {
    const size_t size = 300000;
    const std::string path = dir.path() + "new/folder/file.bin";
    auto task = downloader->createDownloadFileTask(server.url("/bytes/300000"), path, "the-id");
    EXPECT_EQ(task->requestURL, server.url("/bytes/300000"));
    EXPECT_EQ(task->storagePath, path);
    EXPECT_EQ(task->identifier, "the-id");
    ASSERT_TRUE(waitForEndings(1));
    test::stepFrames();

    ASSERT_EQ(endings.size(), 1u);
    EXPECT_TRUE(endings[0].succeeded) << endings[0].errorStr;
    EXPECT_EQ(endings[0].identifier, "the-id");
    EXPECT_TRUE(endings[0].onMainThread);
    EXPECT_TRUE(endings[0].insideFrame);
    EXPECT_EQ(test::readWholeFile(path), test::patternBytes(size));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"new/folder/file.bin"}) << "no temporary file stays";
    expectProgressUpTo(static_cast<int64_t>(size));
}

TEST_F(DownloaderTest, ADataDownloadHandsOverTheBytes) {
    downloader->createDownloadDataTask(server.url("/bytes/70000"), "data");
    ASSERT_TRUE(waitForEndings(1));
    ASSERT_TRUE(endings[0].succeeded) << endings[0].errorStr;
    EXPECT_EQ(endings[0].data, test::patternBytes(70000));
    EXPECT_TRUE(filesIn(dir.path()).empty());
    expectProgressUpTo(70000);
}

struct FailureCase {
    const char* name;
    // As LoopbackHttpServer::resolve takes it.
    std::string source;
    // Below the test's folder; "" asks for no storage path at all.
    std::string storage;
    int errorCode;
    // 0: not checked.
    int errorCodeInternal;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.name; }

const FailureCase kFailureCases[] = {
    {"NotFound", "/status/404", "file.bin", DownloadTask::ERROR_IMPL_INTERNAL, 404},
    {"ServerError", "/status/503", "file.bin", DownloadTask::ERROR_IMPL_INTERNAL, 503},
    {"RefusedConnection", test::kRefusedTarget, "file.bin", DownloadTask::ERROR_IMPL_INTERNAL, CURLE_COULDNT_CONNECT},
    {"RedirectToAFileUrl", "/redirect/file:///etc/hostname", "file.bin", DownloadTask::ERROR_IMPL_INTERNAL, 0},
    {"FileUrl", "file:///etc/hostname", "file.bin", DownloadTask::ERROR_INVALID_PARAMS, 0},
    {"NoStoragePath", "/bytes/10", "", DownloadTask::ERROR_INVALID_PARAMS, 0},
    {"StoragePathBelowAFile", "/bytes/10", "plain/file.bin", DownloadTask::ERROR_FILE_OP_FAILED, 0},
};

class DownloaderFailureTest : public DownloaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloaderFailureTest, AFailedDownloadLeavesNoFileBehind) {
    const FailureCase& c = GetParam();
    dir.write("plain", "a file where a folder is wanted");
    const std::string path = c.storage.empty() ? "" : dir.path() + c.storage;
    downloader->createDownloadFileTask(server.resolve(c.source), path, c.name);
    EXPECT_TRUE(endings.empty()) << "the error waits for a frame";
    ASSERT_TRUE(waitForEndings(1));
    test::stepFrames();

    ASSERT_EQ(endings.size(), 1u);
    const Ending& ending = endings[0];
    EXPECT_FALSE(ending.succeeded);
    EXPECT_EQ(ending.identifier, c.name);
    EXPECT_TRUE(ending.onMainThread);
    EXPECT_TRUE(ending.insideFrame);
    EXPECT_EQ(ending.errorCode, c.errorCode) << ending.errorStr;
    if (c.errorCodeInternal) {
        EXPECT_EQ(ending.errorCodeInternal, c.errorCodeInternal);
    }
    EXPECT_FALSE(ending.errorStr.empty());
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"plain"});
}

INSTANTIATE_TEST_SUITE_P(Cases, DownloaderFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(DownloaderTest, AFailedDownloadKeepsTheFileThatWasThere) {
    const std::string path = dir.write("kept.bin", "the earlier copy");
    downloader->createDownloadFileTask(server.url("/status/404"), path);
    ASSERT_TRUE(waitForEndings(1));
    EXPECT_FALSE(endings[0].succeeded);
    EXPECT_EQ(test::readWholeFile(path), "the earlier copy");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"kept.bin"});
}

TEST_F(DownloaderTest, ASecondTaskForTheSameStoragePathIsRefusedWhileTheFirstRuns) {
    const std::string path = dir.path() + "one.bin";
    downloader->createDownloadFileTask(server.url("/bytes/5000"), path, "first");
    downloader->createDownloadFileTask(server.url("/bytes/10"), path, "second");
    ASSERT_TRUE(waitForEndings(2));
    test::stepFrames();
    ASSERT_EQ(endings.size(), 2u);
    for (const Ending& ending : endings) {
        if (ending.identifier == "first") {
            EXPECT_TRUE(ending.succeeded) << ending.errorStr;
        } else {
            EXPECT_EQ(ending.errorCode, DownloadTask::ERROR_INVALID_PARAMS);
        }
    }
    EXPECT_EQ(test::readWholeFile(path), test::patternBytes(5000));

    // Once the first has ended the path is free again.
    endings.clear();
    downloader->createDownloadFileTask(server.url("/bytes/10"), path, "third");
    ASSERT_TRUE(waitForEndings(1));
    EXPECT_TRUE(endings[0].succeeded) << endings[0].errorStr;
    EXPECT_EQ(test::readWholeFile(path), test::patternBytes(10));
}

TEST_F(DownloaderTest, MoreTasksThanWorkersAllEnd) {
    DownloaderHints hints;
    hints.countOfMaxProcessingTasks = 2;
    downloader = std::make_unique<Downloader>(hints);
    install(*downloader);
    for (int i = 0; i < 5; ++i) {
        downloader->createDownloadFileTask(server.url("/bytes/" + std::to_string(1000 + i)),
                                           dir.path() + std::to_string(i) + ".bin", std::to_string(i));
    }
    ASSERT_TRUE(waitForEndings(5));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(test::readWholeFile(dir.path() + std::to_string(i) + ".bin"), test::patternBytes(1000 + i));
    }
}

TEST_F(DownloaderTest, DestroyingTheDownloaderStopsDownloadsWithoutCallbacks) {
    DownloaderHints hints;
    hints.countOfMaxProcessingTasks = 1;
    downloader = std::make_unique<Downloader>(hints);
    install(*downloader);
    downloader->createDownloadFileTask(server.url("/hang"), dir.path() + "hung.bin");
    downloader->createDownloadFileTask(server.url("/bytes/10"), dir.path() + "queued.bin");
    downloader->createDownloadFileTask("ftp://127.0.0.1/x", dir.path() + "refused.bin");
    ASSERT_TRUE(server.waitForRequests(1));

    // Far below the 45 seconds a silent server would otherwise hold the download.
    EXPECT_LT(test::millisecondsToRun([&] { downloader.reset(); }), 10000);

    test::stepFrames();
    EXPECT_TRUE(endings.empty());
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(filesIn(dir.path()).empty()) << "the temporary file goes too";
}

}  // namespace
}  // namespace network
}  // namespace duroz2d
