#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/runtime/FileServer.h"
#include "simulator/runtime/FileTransfer.pb.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NetworkFixtures.h"

using duroz2d::FileUtils;
using duroz2d::test::LogCapture;
using duroz2d::test::readWholeFile;
using duroz2d::test::TempDir;

namespace {

std::string hexOf(const std::string& bytes) {
    std::string text;
    char piece[4];
    for (unsigned char byte : bytes) {
        snprintf(piece, sizeof(piece), "%02X ", byte);
        text += piece;
    }
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

runtime::FileSendProtos package(const std::string& path, int index, uint64_t bodySize, int compression = 0,
                                uint64_t rawSize = 0) {
    runtime::FileSendProtos message;
    message.set_file_path(path);
    message.set_package_index(index);
    message.set_package_total(index);
    message.set_body_size(bodySize);
    message.set_compression(static_cast<runtime::FileSendProtos_CompressType>(compression));
    message.set_modify_time(1700000000u + static_cast<uint64_t>(index));
    if (compression) {
        message.set_raw_size(rawSize);
    }
    return message;
}

std::string frameOf(const std::string& messageBytes) {
    std::string frame = "RuntimeSend:";
    frame += '\x01';
    frame += '\x00';
    frame += static_cast<char>(messageBytes.size() & 0xFF);
    frame += static_cast<char>(messageBytes.size() >> 8);
    return frame + messageBytes;
}

std::string frameOf(const runtime::FileSendProtos& message, const std::string& content) {
    return frameOf(message.SerializeAsString()) + content;
}

std::string zlibOf(const std::string& raw) {
    uLongf size = compressBound(raw.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    out.resize(size);
    return out;
}

struct Reply {
    std::string path;
    int code = -1;
    int error = 0;
    bool received = false;
};

class FileServerTest : public ::testing::Test {
protected:
    FileServerTest() {
        FileUtils::getInstance()->setWritablePath(writable.path());
        server = FileServer::getInstance();
        server->setIdleTimeout(5000);
        EXPECT_TRUE(server->startListening(0));
        root = server->getReceiveRoot();
    }
    ~FileServerTest() override {
        FileServer::destroyInstance();
        FileUtils::destroyInstance();
        ConfigJsonReader::destroyInstance();
    }

    int connectClient(int receiveBuffer = 0) {
        const int fd = duroz2d::test::connectToLoopback(server->getListeningPort(), receiveBuffer);
        EXPECT_GE(fd, 0);
        timeval timeout{10, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        return fd;
    }

    static void send(int fd, const std::string& bytes) {
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }

    static bool receive(int fd, void* into, size_t count) {
        auto* bytes = static_cast<char*>(into);
        size_t got = 0;
        while (got < count) {
            const ssize_t n = recv(fd, bytes + got, count - got, 0);
            if (n <= 0) {
                return false;
            }
            got += static_cast<size_t>(n);
        }
        return true;
    }

    // The next reply: its 18-byte header checked, its message parsed.
    static Reply readReply(int fd) {
        Reply reply;
        unsigned char header[18];
        if (!receive(fd, header, sizeof(header))) {
            return reply;
        }
        EXPECT_EQ(std::string(reinterpret_cast<char*>(header), 12), "RuntimeSend:");
        EXPECT_EQ(header[12] | header[13] << 8, 0);
        EXPECT_EQ(header[14] | header[15] << 8, 2);
        std::string message(header[16] | header[17] << 8, '\0');
        if (!receive(fd, &message[0], message.size())) {
            return reply;
        }
        runtime::FileSendComplete complete;
        EXPECT_TRUE(complete.ParseFromString(message));
        reply.path = complete.result_path();
        reply.code = complete.result_code();
        reply.error = complete.error_number();
        reply.received = true;
        return reply;
    }

    // True when the server closed the connection (nothing more to read).
    static bool closedByServer(int fd) {
        char byte;
        return recv(fd, &byte, 1, 0) == 0;
    }

    // A small file whose reply shows that everything sent before it was written.
    void sendMarker(int fd, const std::string& name = "marker.txt") {
        send(fd, frameOf(package(name, 1, 1), "m"));
        const Reply reply = readReply(fd);
        EXPECT_EQ(reply.path, name);
        EXPECT_EQ(reply.code, 0);
    }

    TempDir writable;
    FileServer* server = nullptr;
    std::string root;
};

TEST(FileTransferMessagesTest, SerialiseToTheToolsBytes) {
    runtime::FileSendProtos message;
    message.set_file_path("a");
    message.set_package_index(1);
    message.set_package_total(1);
    message.set_body_size(0);
    message.set_compression(runtime::FileSendProtos::NO_COMPRESS);
    EXPECT_EQ(hexOf(message.SerializeAsString()), "0A 01 61 10 01 18 01 20 00 28 00");
    runtime::FileSendComplete complete;
    complete.set_result_path("a");
    complete.set_result_code(runtime::FileSendComplete::FOPEN_ERROR);
    complete.set_error_number(2);
    EXPECT_EQ(hexOf(complete.SerializeAsString()), "0A 01 61 10 03 18 02");

    // A compression of 2 is dropped: the field stays absent.
    const std::string bytes("\x0A\x01\x61\x10\x01\x18\x01\x20\x00\x28\x02", 11);
    runtime::FileSendProtos parsed;
    EXPECT_FALSE(parsed.ParseFromString(bytes));
    EXPECT_FALSE(parsed.has_compression());
    EXPECT_EQ(parsed.file_path(), "a");
    EXPECT_FALSE(parsed.IsInitialized());
}

TEST_F(FileServerTest, PackagesOfAFileAreWrittenInOrderAndAnsweredOnce) {
    const int fd = connectClient();
    send(fd, frameOf(package("sub/dir/a.txt", 1, 3), "abc"));
    send(fd, frameOf(package("sub/dir/a.txt", 2, 3), "def"));
    send(fd, frameOf(package("sub/dir/a.txt", 3, 3), "ghi"));
    Reply reply = readReply(fd);
    EXPECT_EQ(reply.path, "sub/dir/a.txt");
    EXPECT_EQ(reply.code, 0);
    EXPECT_EQ(reply.error, 0);
    // An empty first package makes an empty file; bytes before a header are skipped.
    send(fd, std::string(24, 'z') + frameOf(package("empty.bin", 1, 0), ""));
    EXPECT_EQ(readReply(fd).path, "empty.bin");
    sendMarker(fd);
    EXPECT_EQ(readWholeFile(root + "sub/dir/a.txt"), "abcdefghi");
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "empty.bin"));
    EXPECT_EQ(std::filesystem::file_size(root + "empty.bin"), 0u);
    EXPECT_EQ(server->getCurrentFileName(), "marker.txt");
    const auto entries = server->getFileInfoEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>("sub/dir/a.txt", "1700000001")));

    // The record goes to "fileinfo_debug.json" and comes back from it.
    server->saveFileInfoJson(0);
    EXPECT_EQ(readWholeFile(root + "/fileinfo_debug.json"),
              R"({"sub/dir/a.txt":"1700000001","empty.bin":"1700000001","marker.txt":"1700000001"})");
    server->dropFileInfo("empty.bin");
    server->loadFileInfo();
    EXPECT_EQ(server->getFileInfoEntries().size(), 3u);
    close(fd);
}

TEST_F(FileServerTest, CompressedContentIsInflatedAndBrokenContentRefused) {
    const int fd = connectClient();
    const std::string raw(100000, 'q');
    const std::string zipped = zlibOf(raw);
    send(fd, frameOf(package("z.txt", 1, zipped.size(), 1, raw.size()), zipped));
    EXPECT_EQ(readReply(fd).code, 0);

    struct Case {
        const char* name;
        std::string content;
        uint64_t rawSize;
        int code;
        int error;
    };
    const std::string bomb = zlibOf(std::string(8u << 20, '\0'));
    for (const Case& c : std::vector<Case>{
             {"not-zlib", "this is no zlib stream", 100, FileServer::kInflateFailed, Z_DATA_ERROR},
             {"truncated", zipped.substr(0, zipped.size() / 2), raw.size(), FileServer::kInflateFailed, Z_DATA_ERROR},
             // more than raw_size inflates: stopped at raw_size
             {"bomb", bomb, 1000, FileServer::kInflateFailed, Z_BUF_ERROR},
             {"huge-raw", zipped, FileServer::kMaxContentSize + 1, FileServer::kReceiveFailed, EFBIG},
         }) {
        send(fd, frameOf(package(c.name, 1, c.content.size(), 1, c.rawSize), c.content));
        // A later package of the failed file is consumed and skipped.
        send(fd, frameOf(package(c.name, 2, 5), "later"));
        const Reply reply = readReply(fd);
        EXPECT_EQ(reply.path, c.name);
        EXPECT_EQ(reply.code, c.code) << c.name;
        EXPECT_EQ(reply.error, c.error) << c.name;
    }
    sendMarker(fd);
    EXPECT_EQ(readWholeFile(root + "z.txt"), raw);
    for (const char* name : {"not-zlib", "truncated", "bomb", "huge-raw"}) {
        EXPECT_FALSE(std::filesystem::exists(root + name)) << name;
    }
    close(fd);
}

TEST_F(FileServerTest, PathsLeadingOutOfTheRootAreRefusedAndNothingIsWritten) {
    TempDir outside;
    std::filesystem::create_directories(root);
    std::filesystem::create_directory_symlink(outside.path(), root + "link");
    std::filesystem::create_directories(root + "inner");
    std::filesystem::create_directory_symlink(root + "inner", root + "good-link");
    const int fd = connectClient();
    const std::string escapes[] = {
        "../x",
        "a/../../x",
        "/" + outside.path() + "x",
        "link/x",
        "link/deeper/x",
        std::string("nul\0x", 5),
        "",
        std::string(FileServer::kMaxPathLength + 1, 'p'),
    };
    for (const std::string& name : escapes) {
        send(fd, frameOf(package(name, 1, 4), "evil"));
        const Reply reply = readReply(fd);
        EXPECT_EQ(reply.code, FileServer::kOpenFailed) << name;
        EXPECT_EQ(reply.error, EACCES) << name;
    }
    // A link that stays inside the root is followed.
    send(fd, frameOf(package("good-link/y", 1, 2), "ok"));
    EXPECT_EQ(readReply(fd).code, 0);
    sendMarker(fd);
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
    EXPECT_FALSE(std::filesystem::exists(writable.path() + "x"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(writable.path()).parent_path() / "x"));
    EXPECT_EQ(readWholeFile(root + "inner/y"), "ok");
    close(fd);
}

TEST_F(FileServerTest, ABadClientEndsItsConnectionOnlyAndTheNextIsServed) {
    struct Case {
        const char* what;
        std::string bytes;
        bool answered;  // a reply comes before the connection ends
    };
    int round = 0;
    for (const Case& c : std::vector<Case>{
             {"no protobuf message", frameOf(std::string("\xFF\xFF\xFF\xFF\x0F", 5)), false},
             {"a body over the limit", frameOf(package("big", 1, FileServer::kMaxContentSize + 1), ""), true},
             {"gone in the middle of a package", frameOf(package("half", 1, 1000), "only a part"), false},
         }) {
        const int fd = connectClient();
        send(fd, c.bytes);
        if (c.answered) {
            const Reply reply = readReply(fd);
            EXPECT_EQ(reply.code, FileServer::kReceiveFailed) << c.what;
            EXPECT_EQ(reply.error, EFBIG) << c.what;
            EXPECT_TRUE(closedByServer(fd)) << c.what;
        } else if (std::string(c.what).rfind("gone", 0) == 0) {
            shutdown(fd, SHUT_WR);
            EXPECT_TRUE(closedByServer(fd)) << c.what;
        } else {
            EXPECT_TRUE(closedByServer(fd)) << c.what;
        }
        close(fd);
        const int next = connectClient();
        sendMarker(next, "after-" + std::to_string(round++));
        close(next);
    }
    EXPECT_FALSE(std::filesystem::exists(root + "half"));

    // Missing required fields: the fields read are used.
    runtime::FileSendProtos partial;
    partial.set_file_path("partial.txt");
    partial.set_package_index(1);
    partial.set_body_size(2);
    const int fd = connectClient();
    send(fd, frameOf(partial.SerializePartialAsString()) + "pp");
    EXPECT_EQ(readReply(fd).code, 0);
    close(fd);
    EXPECT_EQ(readWholeFile(root + "partial.txt"), "pp");
}

TEST_F(FileServerTest, ASilentClientIsEndedAndShutdownWakesEveryThread) {
    server->shutdown();
    server->setIdleTimeout(200);
    ASSERT_TRUE(server->startListening(0));
    const int silent = connectClient();
    EXPECT_TRUE(closedByServer(silent));
    close(silent);

    const int waiting = connectClient();
    send(waiting, "RuntimeSend:");  // then nothing more
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    server->shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    close(waiting);
}

TEST_F(FileServerTest, ListensOnTheBindAddressOrTheLoopbackOne) {
    server->shutdown();
    LogCapture logs;
    ConfigJsonReader::getInstance()->setBindAddress("not an address");
    EXPECT_FALSE(server->startListening(0));
    ConfigJsonReader::getInstance()->setBindAddress("127.0.0.1");
    EXPECT_TRUE(server->startListening(0));
    EXPECT_TRUE(logs.contains("FileServer: listening on 127.0.0.1:" + std::to_string(server->getListeningPort())));
    EXPECT_FALSE(server->startListening(0));
}

// A tool that stalls in the middle of a package holds no other one off:
// the second is answered while the first is still connected.
TEST_F(FileServerTest, AStalledToolHoldsNoOtherOff) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    int round = 0;
    for (const Case& c : std::vector<Case>{
             {"claims 200 MiB and sends 10 bytes", frameOf(package("big", 1, 200u << 20), "0123456789")},
             {"stops inside a header", "RuntimeSe"},
         }) {
        const int stalled = connectClient();
        send(stalled, c.bytes);
        const int next = connectClient();
        sendMarker(next, "next-" + std::to_string(round++));
        char byte;
        EXPECT_EQ(recv(stalled, &byte, 1, MSG_DONTWAIT), -1) << c.what;  // not ended yet
        EXPECT_EQ(errno, EAGAIN) << c.what;
        close(next);
        close(stalled);
    }
}

// A package that drips, each byte within the idle time, is ended all the
// same: the idle time bounds the whole header, and the content must keep a
// rate.
TEST_F(FileServerTest, ADrippingPackageIsEnded) {
    server->shutdown();
    server->setIdleTimeout(300);
    ASSERT_TRUE(server->startListening(0));
    LogCapture logs;
    struct Case {
        const char* what;
        std::string bytes;
        size_t atOnce;  // sent before the drip starts
        const char* line;
    };
    const std::string description = frameOf(package("c", 1, 200), "");
    for (const Case& c : std::vector<Case>{
             {"in its header", std::string(200, 'g') + frameOf(package("h", 1, 1), "h"), 0,
              "FileServer: no whole package header came within 300 ms; the connection ends"},
             {"in its content", description + std::string(200, 'c'), description.size(),
              "FileServer: the content of c came too slowly; the connection ends"},
         }) {
        const int fd = connectClient();
        send(fd, c.bytes.substr(0, c.atOnce));
        std::atomic<bool> ended{false};
        std::thread dripper([&] {
            for (size_t at = c.atOnce; at < c.bytes.size() && !ended; ++at) {
                if (::send(fd, c.bytes.data() + at, 1, MSG_NOSIGNAL) <= 0) {
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        EXPECT_TRUE(closedByServer(fd)) << c.what;
        ended = true;
        dripper.join();
        close(fd);
        EXPECT_TRUE(logs.contains(c.line)) << c.what;
    }
}

// A tool that sends and never reads the replies is dropped once they no
// longer fit its socket; another tool's replies do not wait for it.
TEST_F(FileServerTest, AToolThatNeverReadsItsRepliesHoldsNoOtherOff) {
    LogCapture logs;
    const int deaf = connectClient(4096);
    // Refused names come back in their replies, and write nothing.
    const std::string refused = frameOf(package("../" + std::string(4000, 'r'), 1, 0), "");
    for (int i = 0; i < 2000; ++i) {
        if (::send(deaf, refused.data(), refused.size(), MSG_NOSIGNAL) <= 0) {
            break;  // dropped already
        }
    }
    const int next = connectClient();
    sendMarker(next);
    close(next);
    EXPECT_TRUE(logs.contains("cannot be sent (the tool does not read); the connection ends"));
    shutdown(deaf, SHUT_WR);
    char buffer[4096];
    ssize_t n;
    while ((n = recv(deaf, buffer, sizeof(buffer), 0)) > 0) {
    }
    close(deaf);
}

// Names the system cannot hold, and the server's own record, are refused
// before anything is made or written.
TEST_F(FileServerTest, NamesThatCannotBeHeldAndTheServersRecordAreRefusedWhole) {
    std::filesystem::create_directories(root);
    server->recordFileInfo("kept.txt", 7);
    server->saveFileInfoJson(0);
    std::string deep;
    for (int i = 0; i < 2047; ++i) {
        deep += "d/";
    }
    deep += "f";
    struct Case {
        std::string name;
        int error;
    };
    const int fd = connectClient();
    for (const Case& c : std::vector<Case>{
             {deep, ENAMETOOLONG},
             {"d/" + std::string(NAME_MAX + 1, 'n'), EACCES},
             {"fileinfo_debug.json", EACCES},
             {"./fileinfo_debug.json", EACCES},
             {".//fileinfo_debug.json", EACCES},
         }) {
        const std::string record = R"({"evil.txt":"1"})";
        send(fd, frameOf(package(c.name, 1, record.size()), record));
        const Reply reply = readReply(fd);
        EXPECT_EQ(reply.code, FileServer::kOpenFailed) << c.name.substr(0, 40);
        EXPECT_EQ(reply.error, c.error) << c.name.substr(0, 40);
    }
    // A file of that name in a folder is no record.
    send(fd, frameOf(package("sub/fileinfo_debug.json", 1, 2), "{}"));
    EXPECT_EQ(readReply(fd).code, 0);
    close(fd);
    EXPECT_FALSE(std::filesystem::exists(root + "d"));
    server->loadFileInfo();
    const auto entries = server->getFileInfoEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, "kept.txt");
}

}  // namespace
