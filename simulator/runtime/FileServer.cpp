#include "simulator/runtime/FileServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/2d/Director.h"
#include "engine/base/Inflate.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/ProjectConfig.h"
#include "simulator/runtime/FileTransfer.pb.h"
#include "simulator/runtime/RuntimeHelpers.h"

namespace {

FileServer* g_fileServer = nullptr;

const char kHeaderMark[] = "RuntimeSend:";
constexpr size_t kMarkLength = 12;
constexpr uint32_t kReadPiece = 1u << 20;
constexpr auto kQueuePoll = std::chrono::milliseconds(500);

uint16_t littleEndian16(const unsigned char* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void putLittleEndian16(unsigned char* bytes, uint16_t value) {
    bytes[0] = static_cast<unsigned char>(value & 0xFF);
    bytes[1] = static_cast<unsigned char>(value >> 8);
}

using Clock = std::chrono::steady_clock;

// Reads count bytes into content in pieces, so that a size the sender only
// claims becomes memory only as its bytes arrive.
bool receiveContent(int fd, uint64_t count, std::string& content, int idleTimeoutMs, Clock::time_point deadline) {
    content.clear();
    while (content.size() < count) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(kReadPiece, count - content.size()));
        const size_t at = content.size();
        content.resize(at + piece);
        if (!recvExactly(fd, &content[at], static_cast<uint32_t>(piece), idleTimeoutMs, deadline)) {
            return false;
        }
    }
    return true;
}

// The next package's header and description. The whole of them must come
// within the idle time, however they are paced; bytes before a header count
// with it. False, with a line when too slow, once the connection ends.
bool receiveDescription(int fd, int idle, std::string& messageBytes) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(idle);
    char mark[kMarkLength];
    errno = 0;
    do {
        if (!recvExactly(fd, mark, kMarkLength, idle, deadline)) {
            if (errno == ETIMEDOUT) {
                duroz2d::log("FileServer: no whole package header came within %d ms; the connection ends", idle);
            }
            return false;
        }
        // The search for a header moves in steps of 12 bytes.
    } while (std::memcmp(mark, kHeaderMark, kMarkLength) != 0);
    unsigned char numbers[4];
    if (!recvExactly(fd, numbers, sizeof(numbers), idle, deadline)) {
        return false;
    }
    messageBytes.resize(littleEndian16(numbers + 2));
    return messageBytes.empty() ||
           recvExactly(fd, &messageBytes[0], static_cast<uint32_t>(messageBytes.size()), idle, deadline);
}

// The tool's error number for an inflate that failed: zlib's own codes.
int32_t zlibCodeOf(duroz2d::InflateResult result) {
    return result == duroz2d::InflateResult::TooLong ? Z_BUF_ERROR : Z_DATA_ERROR;
}

// The parts of a name that lead somewhere ("" and "." lead nowhere).
std::vector<std::string> namedParts(const std::string& fileName) {
    std::vector<std::string> parts = splitByDelimiter(fileName, '/');
    parts.erase(std::remove_if(parts.begin(), parts.end(),
                               [](const std::string& part) { return part.empty() || part == "."; }),
                parts.end());
    return parts;
}

bool isInside(const std::string& path, const std::string& root) {
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

std::string realPathOf(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

}  // namespace

struct FileServer::RecvBufStruct {
    runtime::FileSendProtos message;
    std::string content;
    ConnectionPtr connection;
};

FileServer::Connection::~Connection() {
    if (fd >= 0) {
        close(fd);
    }
}

FileServer* FileServer::getInstance() {
    if (!g_fileServer) {
        g_fileServer = new FileServer();
    }
    return g_fileServer;
}

void FileServer::destroyInstance() {
    delete g_fileServer;
    g_fileServer = nullptr;
}

FileServer::FileServer() {
    std::string root = duroz2d::FileUtils::getInstance()->getWritablePath();
    if (!root.empty() && root.back() != '/' && root.back() != '\\') {
        root += '/';
    }
    root += "debugruntime/";
    normalizePathSeparators(root);
    _receiveRoot = root;
}

FileServer::~FileServer() {
    shutdown();
    duroz2d::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool FileServer::isAcceptablePath(const std::string& fileName) {
    if (fileName.empty() || fileName.size() > kMaxPathLength || fileName.find('\0') != std::string::npos ||
        fileName.front() == '/' || fileName.find('\\') != std::string::npos) {
        return false;
    }
    const std::vector<std::string> parts = namedParts(fileName);
    for (const std::string& part : parts) {
        if (part == ".." || part.size() > NAME_MAX) {
            return false;
        }
    }
    return !parts.empty() && !(parts.size() == 1 && parts[0] == kFileInfoName) && fileName.back() != '/';
}

bool FileServer::startListening(int port) {
    if (_listenFd >= 0) {
        duroz2d::log("FileServer: already listening");
        return false;
    }
    if (port < 0 || port > 65535) {
        fprintf(stderr, "net_listen error for %d: no such port\n", port);
        return false;
    }
    std::string address = ConfigJsonReader::getInstance()->getBindAddress();
    if (address.empty()) {
        address = "127.0.0.1";
    }
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &bound.sin_addr) != 1) {
        fprintf(stderr, "net_listen error for %d: %s is no IPv4 address\n", port, address.c_str());
        return false;
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        perror("net_listen:");
        return false;
    }
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof(bound)) != 0 ||
        listen(fd, static_cast<int>(kMaxConnections)) != 0) {
        perror("net_listen:");
        close(fd);
        return false;
    }
    socklen_t length = sizeof(bound);
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    _listeningPort = ntohs(bound.sin_port);
    char text[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &bound.sin_addr, text, sizeof(text))) {
        duroz2d::log("FileServer: listening on %s:%d", text, _listeningPort);
    } else {
        perror("inet_ntop");
    }
    _stopping = false;
    _listenFd = fd;
    _acceptThread = std::thread(&FileServer::acceptLoop, this);
    _writeThread = std::thread(&FileServer::writeLoop, this);
    _responseThread = std::thread(&FileServer::responseLoop, this);
    return true;
}

void FileServer::shutdown() {
    _stopping = true;
    const int listenFd = _listenFd.exchange(-1);
    if (listenFd >= 0) {
        // Wakes the accept, and the reads of the connections.
        ::shutdown(listenFd, SHUT_RDWR);
        std::lock_guard<std::mutex> lock(_sessionMutex);
        for (const Session& session : _sessions) {
            if (const ConnectionPtr connection = session.connection.lock()) {
                ::shutdown(connection->fd, SHUT_RDWR);
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(_receiveMutex);
        _receiveReady.notify_all();
        _receiveRoom.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(_responseMutex);
        _responseReady.notify_all();
    }
    if (_acceptThread.joinable()) {
        _acceptThread.join();
    }
    // No session starts now: the accept thread has ended.
    joinSessions(true);
    for (std::thread* thread : {&_writeThread, &_responseThread}) {
        if (thread->joinable()) {
            thread->join();
        }
    }
    if (listenFd >= 0) {
        close(listenFd);
    }
    std::lock_guard<std::mutex> lock(_receiveMutex);
    _receiveQueue.clear();
    _queuedContent = 0;
    std::lock_guard<std::mutex> responses(_responseMutex);
    _responseQueue.clear();
}

void FileServer::acceptLoop() {
    while (!_stopping) {
        const int fd = _listenFd;
        if (fd < 0) {
            break;
        }
        const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            break;
        }
        joinSessions(false);
        startSession(client);
    }
}

void FileServer::startSession(int fd) {
    std::lock_guard<std::mutex> lock(_sessionMutex);
    if (_sessions.size() >= kMaxConnections) {
        duroz2d::log("FileServer: %zu tools are connected already; another is refused", _sessions.size());
        close(fd);
        return;
    }
    auto connection = std::make_shared<Connection>(fd);
    Session session{connection, std::thread(), std::make_shared<std::atomic<bool>>(false)};
    if (_stopping) {
        ::shutdown(fd, SHUT_RDWR);
    }
    session.thread = std::thread([this, connection = std::move(connection), done = session.done]() mutable {
        serveClient(connection);
        // Stop reading; the descriptor closes once its replies are sent.
        ::shutdown(connection->fd, SHUT_RD);
        connection.reset();
        *done = true;
    });
    _sessions.push_back(std::move(session));
}

void FileServer::joinSessions(bool all) {
    std::vector<Session> ended;
    {
        std::lock_guard<std::mutex> lock(_sessionMutex);
        auto keep = std::stable_partition(_sessions.begin(), _sessions.end(),
                                          [all](const Session& session) { return !all && !*session.done; });
        std::move(keep, _sessions.end(), std::back_inserter(ended));
        _sessions.erase(keep, _sessions.end());
    }
    for (Session& session : ended) {
        session.thread.join();
    }
}

void FileServer::serveClient(const ConnectionPtr& connection) {
    const int fd = connection->fd;
    const int idle = _idleTimeoutMs;
    std::string messageBytes;
    while (!_stopping && receiveDescription(fd, idle, messageBytes)) {
        auto package = std::make_unique<RecvBufStruct>();
        runtime::FileSendProtos& message = package->message;
        // Missing required fields are no reason to stop: the fields read are
        // used. Bytes that are no protobuf message at all end the connection.
        if (!message.ParsePartialFromArray(messageBytes.data(), static_cast<int>(messageBytes.size()))) {
            duroz2d::log("FileServer: a package description is no message; the connection ends");
            return;
        }
        const std::string& filePath = message.file_path();
        const uint64_t bodySize = message.body_size();
        if (bodySize > kMaxContentSize) {
            queueResponse(connection, filePath, kReceiveFailed, EFBIG);
            return;
        }
        bool skip = false;
        if (message.package_index() == 1) {
            connection->receiveFailedName.clear();
        } else if (filePath == connection->receiveFailedName) {
            skip = true;
        }
        if (!skip && message.compression() == runtime::FileSendProtos::ZIP && message.raw_size() > kMaxContentSize) {
            queueResponse(connection, filePath, kReceiveFailed, EFBIG);
            skip = true;
        }
        // The content within the idle time plus what its size takes at the
        // least rate, however it is paced.
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(idle) +
                                           std::chrono::milliseconds(bodySize * 1000 / kMinContentRate);
        errno = 0;
        if (!receiveContent(fd, bodySize, package->content, idle, deadline)) {
            if (errno == ETIMEDOUT && bodySize > 0) {
                duroz2d::log("FileServer: the content of %s came too slowly; the connection ends", filePath.c_str());
            }
            return;
        }
        if (!skip && !queueContent(connection, std::move(package))) {
            return;
        }
    }
}

bool FileServer::queueContent(const ConnectionPtr& connection, std::unique_ptr<RecvBufStruct> package) {
    const runtime::FileSendProtos& message = package->message;
    const bool compressed = message.compression() == runtime::FileSendProtos::ZIP;
    std::string& content = package->content;
    // Room is taken before inflating, so that what all the connections
    // inflate at once stays within the queue's bound.
    const size_t room = compressed ? static_cast<size_t>(message.raw_size()) : content.size();
    if (!reserveQueueRoom(room)) {
        return false;
    }
    if (compressed) {
        std::string raw;
        const duroz2d::InflateResult result = duroz2d::inflateBounded(content.data(), content.size(), room, raw);
        releaseQueueRoom(room - raw.size());
        if (result != duroz2d::InflateResult::Inflated) {
            queueResponse(connection, message.file_path(), kInflateFailed, zlibCodeOf(result));
            return true;
        }
        content.swap(raw);
    }
    package->connection = connection;
    std::lock_guard<std::mutex> lock(_receiveMutex);
    _receiveQueue.push_back(std::move(package));
    _receiveReady.notify_one();
    return true;
}

bool FileServer::reserveQueueRoom(size_t bytes) {
    std::unique_lock<std::mutex> lock(_receiveMutex);
    _receiveRoom.wait(lock, [&] {
        return _stopping || _queuedContent == 0 || _queuedContent + bytes <= kMaxQueuedContent;
    });
    if (_stopping) {
        return false;
    }
    _queuedContent += bytes;
    return true;
}

void FileServer::releaseQueueRoom(size_t bytes) {
    if (bytes == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(_receiveMutex);
    _queuedContent -= bytes;
    _receiveRoom.notify_all();
}

void FileServer::writeLoop() {
    while (!_stopping) {
        std::unique_ptr<RecvBufStruct> package;
        {
            std::unique_lock<std::mutex> lock(_receiveMutex);
            _receiveReady.wait_for(lock, kQueuePoll, [&] { return _stopping || !_receiveQueue.empty(); });
            if (_receiveQueue.empty()) {
                continue;
            }
            package = std::move(_receiveQueue.front());
            _receiveQueue.pop_front();
        }
        writePackage(*package);
        releaseQueueRoom(package->content.size());
    }
}

bool FileServer::prepareFolders(const std::string& fileName) {
    std::string rootPath = _receiveRoot;
    while (rootPath.size() > 1 && rootPath.back() == '/') {
        rootPath.pop_back();
    }
    // The whole name is checked before any folder is made.
    if (rootPath.size() + 1 + fileName.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return false;
    }
    if (access(rootPath.c_str(), F_OK) != 0 && !makeDirectoryTree(rootPath)) {
        return false;
    }
    const std::string rootReal = realPathOf(rootPath);
    if (rootReal.empty()) {
        return false;
    }
    const std::vector<std::string> parts = namedParts(fileName);
    std::vector<std::string> made;
    // A failure part way removes the folders made for this name.
    auto fail = [&made](int error) {
        for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
            rmdir(folder->c_str());
        }
        errno = error;
        return false;
    };
    std::string path = rootPath;
    for (size_t i = 0; i < parts.size(); ++i) {
        path += "/" + parts[i];
        struct stat status;
        if (lstat(path.c_str(), &status) != 0) {
            if (i + 1 == parts.size()) {
                return true;  // the file itself is new
            }
            if (mkdir(path.c_str(), 0755) != 0) {
                const int error = errno;
                perror("mkdir error");
                return fail(error);
            }
            made.push_back(path);
            continue;
        }
        if (S_ISLNK(status.st_mode) && !isInside(realPathOf(path), rootReal)) {
            return fail(EACCES);
        }
    }
    return true;
}

void FileServer::writePackage(RecvBufStruct& package) {
    const runtime::FileSendProtos& message = package.message;
    const std::string& filePath = message.file_path();
    const bool first = message.package_index() == 1;
    if (first) {
        package.connection->writeFailedName.clear();
    } else if (filePath == package.connection->writeFailedName) {
        return;
    }
    if (!isAcceptablePath(filePath)) {
        duroz2d::log("FileServer: refused to write '%s' outside %s", filePath.c_str(), _receiveRoot.c_str());
        queueResponse(package.connection, filePath, kOpenFailed, EACCES);
        return;
    }
    setCurrentFileName(filePath);
    if (!prepareFolders(filePath)) {
        queueResponse(package.connection, filePath, kOpenFailed, errno ? errno : EACCES);
        return;
    }
    const std::string path = _receiveRoot + filePath;
    FILE* file = fopen(path.c_str(), first ? "wb" : "ab");
    if (!file) {
        queueResponse(package.connection, filePath, kOpenFailed, errno);
        return;
    }
    const std::string& content = package.content;
    if (!content.empty() && fwrite(content.data(), 1, content.size(), file) != content.size()) {
        const int error = errno;
        fclose(file);
        queueResponse(package.connection, filePath, kWriteFailed, error);
        return;
    }
    if (fclose(file) != 0) {
        queueResponse(package.connection, filePath, kWriteFailed, errno);
        return;
    }
    if (first) {
        recordFileInfo(filePath, message.modify_time());
        queueResponse(package.connection, filePath, kWritten, 0);
    }
}

void FileServer::queueResponse(const ConnectionPtr& connection, const std::string& fileName, int32_t code,
                               int32_t errorNumber) {
    if (code == kReceiveFailed || code == kInflateFailed) {
        connection->receiveFailedName = fileName;
    } else if (code == kOpenFailed || code == kWriteFailed) {
        connection->writeFailedName = fileName;
    }
    std::lock_guard<std::mutex> lock(_responseMutex);
    _responseQueue.push_back({fileName, code, errorNumber, connection});
    _responseReady.notify_one();
}

void FileServer::responseLoop() {
    std::string frame;
    std::string serialised;
    while (!_stopping) {
        ResponseStruct response;
        {
            std::unique_lock<std::mutex> lock(_responseMutex);
            _responseReady.wait_for(lock, kQueuePoll, [&] { return _stopping || !_responseQueue.empty(); });
            if (_responseQueue.empty()) {
                continue;
            }
            response = std::move(_responseQueue.front());
            _responseQueue.pop_front();
        }
        runtime::FileSendComplete reply;
        reply.set_result_path(response.filePath);
        reply.set_result_code(static_cast<runtime::FileSendComplete_RESULTTYPE>(response.resultCode));
        reply.set_error_number(response.errorNumber);
        serialised.clear();
        reply.SerializeToString(&serialised);
        // A path is at most 4 KiB, so the message always fits its 16-bit length.
        frame.assign(18 + serialised.size(), '\0');
        std::memcpy(&frame[0], kHeaderMark, kMarkLength);
        putLittleEndian16(reinterpret_cast<unsigned char*>(&frame[14]), 2);
        putLittleEndian16(reinterpret_cast<unsigned char*>(&frame[16]), static_cast<uint16_t>(serialised.size()));
        std::memcpy(&frame[18], serialised.data(), serialised.size());
        Connection& connection = *response.connection;
        if (connection.dropped) {
            continue;
        }
        // A tool that does not read its replies holds no other one's.
        if (!sendAll(connection.fd, frame.data(), static_cast<uint32_t>(frame.size()))) {
            duroz2d::log("FileServer: the reply for %s cannot be sent (%s); the connection ends",
                         response.filePath.c_str(), errno == EAGAIN ? "the tool does not read" : "the tool is gone");
            connection.dropped = true;
            ::shutdown(connection.fd, SHUT_RDWR);
        }
        duroz2d::log("responseFile:%s,result:%d", response.filePath.c_str(), response.resultCode);
    }
}

std::string FileServer::fileInfoPath() const {
    return _receiveRoot + kFileInfoName;
}

void FileServer::loadFileInfo() {
    std::vector<std::pair<std::string, std::string>> entries;
    std::string text;
    if (readFileInfo(text)) {
        // Iterative: a record nested however deep cannot exhaust the stack.
        rapidjson::Document document;
        document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
        if (document.HasParseError() || !document.IsObject()) {
            duroz2d::log("FileServer: %s is no JSON object; the record starts empty", kFileInfoName);
        } else {
            for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
                if (member->value.IsString()) {
                    entries.emplace_back(std::string(member->name.GetString(), member->name.GetStringLength()),
                                         std::string(member->value.GetString(), member->value.GetStringLength()));
                }
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(_fileInfoMutex);
        _fileInfo = std::move(entries);
    }
    duroz2d::Director::getInstance()->getScheduler()->schedule(
        [this](float elapsed) { saveFileInfoJson(elapsed); }, this, 5.0f, false, "fileinfo");
}

bool FileServer::readFileInfo(std::string& text) const {
    FILE* file = fopen(fileInfoPath().c_str(), "rb");
    if (!file) {
        return false;  // none yet
    }
    struct stat status;
    const bool sized = fstat(fileno(file), &status) == 0 && status.st_size >= 0;
    if (!sized || static_cast<uint64_t>(status.st_size) > kMaxFileInfoSize) {
        fclose(file);
        duroz2d::log("FileServer: %s is over %zu MiB; the record starts empty", kFileInfoName, kMaxFileInfoSize >> 20);
        return false;
    }
    text.resize(static_cast<size_t>(status.st_size));
    const size_t read = text.empty() ? 0 : fread(&text[0], 1, text.size(), file);
    fclose(file);
    text.resize(read);
    return true;
}

void FileServer::saveFileInfoJson(float) {
    rapidjson::StringBuffer text;
    {
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        std::lock_guard<std::mutex> lock(_fileInfoMutex);
        writer.StartObject();
        for (const auto& entry : _fileInfo) {
            writer.Key(entry.first.c_str(), static_cast<rapidjson::SizeType>(entry.first.size()));
            writer.String(entry.second.c_str(), static_cast<rapidjson::SizeType>(entry.second.size()));
        }
        writer.EndObject();
    }
    FILE* file = fopen(fileInfoPath().c_str(), "w");
    if (!file) {
        return;
    }
    fwrite(text.GetString(), 1, text.GetSize(), file);
    fclose(file);
}

void FileServer::recordFileInfo(const std::string& fileName, uint64_t modifyTime) {
    std::lock_guard<std::mutex> lock(_fileInfoMutex);
    _fileInfo.erase(std::remove_if(_fileInfo.begin(), _fileInfo.end(),
                                   [&](const auto& entry) { return entry.first == fileName; }),
                    _fileInfo.end());
    _fileInfo.emplace_back(fileName, std::to_string(static_cast<unsigned long long>(modifyTime)));
}

void FileServer::dropFileInfo(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(_fileInfoMutex);
    _fileInfo.erase(std::remove_if(_fileInfo.begin(), _fileInfo.end(),
                                   [&](const auto& entry) { return entry.first == fileName; }),
                    _fileInfo.end());
}

std::vector<std::pair<std::string, std::string>> FileServer::getFileInfoEntries() const {
    std::lock_guard<std::mutex> lock(_fileInfoMutex);
    return _fileInfo;
}

std::string FileServer::getCurrentFileName() const {
    std::lock_guard<std::mutex> lock(_currentFileMutex);
    return _currentFileName;
}

void FileServer::setCurrentFileName(const std::string& name) {
    std::lock_guard<std::mutex> lock(_currentFileMutex);
    _currentFileName = name;
}

bool makeDirectoryTree(const std::string& path) {
    std::string text = path;
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    for (size_t at = text.find('/', 1); at != std::string::npos; at = text.find('/', at + 1)) {
        const std::string prefix = text.substr(0, at);
        if (access(prefix.c_str(), F_OK) != 0 && mkdir(prefix.c_str(), 0755) != 0) {
            perror("mkdir error");
            return false;
        }
    }
    return true;
}
