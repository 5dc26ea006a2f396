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

// Reads count bytes into content in pieces, so that a size the sender only
// claims becomes memory only as its bytes arrive.
bool receiveContent(int fd, uint64_t count, std::string& content) {
    content.clear();
    while (content.size() < count) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(kReadPiece, count - content.size()));
        const size_t at = content.size();
        content.resize(at + piece);
        if (!recvExactly(fd, &content[at], static_cast<uint32_t>(piece))) {
            return false;
        }
    }
    return true;
}

// Inflates a zlib stream into at most rawSize bytes: Z_BUF_ERROR when it
// holds more, Z_DATA_ERROR when it is not a whole zlib stream.
int inflateBounded(const std::string& compressed, uint64_t rawSize, std::string& raw) {
    raw.clear();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return Z_MEM_ERROR;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int result = Z_OK;
    unsigned char piece[64 * 1024];
    while (result == Z_OK) {
        stream.next_out = piece;
        stream.avail_out = sizeof(piece);
        result = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof(piece) - stream.avail_out;
        if (raw.size() + produced > rawSize) {
            result = Z_BUF_ERROR;
            break;
        }
        raw.append(reinterpret_cast<char*>(piece), produced);
        if (result == Z_BUF_ERROR || (result == Z_OK && stream.avail_in == 0 && produced == 0)) {
            // The input ended before the stream did.
            result = Z_DATA_ERROR;
        }
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? Z_OK : result;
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
    for (const std::string& part : splitByDelimiter(fileName, '/')) {
        if (part == "..") {
            return false;
        }
    }
    return fileName.back() != '/';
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
    if (bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof(bound)) != 0 || listen(fd, 1) != 0) {
        perror("net_listen:");
        close(fd);
        return false;
    }
    socklen_t length = sizeof(bound);
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    _listeningPort = ntohs(bound.sin_port);
    char text[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &bound.sin_addr, text, sizeof(text))) {
        duroz2d::log("Console: listening on  %s : %d", text, _listeningPort);
    } else {
        perror("inet_ntop");
    }
    _stopping = false;
    _listenFd = fd;
    _receiveThread = std::thread(&FileServer::receiveLoop, this);
    _writeThread = std::thread(&FileServer::writeLoop, this);
    _responseThread = std::thread(&FileServer::responseLoop, this);
    return true;
}

void FileServer::shutdown() {
    _stopping = true;
    const int listenFd = _listenFd.exchange(-1);
    if (listenFd >= 0) {
        // Wakes the accept and the read of the receive thread.
        ::shutdown(listenFd, SHUT_RDWR);
        std::lock_guard<std::mutex> lock(_clientMutex);
        if (_clientFd >= 0) {
            ::shutdown(_clientFd, SHUT_RDWR);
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
    for (std::thread* thread : {&_receiveThread, &_writeThread, &_responseThread}) {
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

void FileServer::receiveLoop() {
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
        timeval timeout{_idleTimeoutMs / 1000, (_idleTimeoutMs % 1000) * 1000};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        auto connection = std::make_shared<Connection>(client);
        {
            std::lock_guard<std::mutex> lock(_clientMutex);
            _clientFd = client;
        }
        if (_stopping) {
            ::shutdown(client, SHUT_RDWR);
        }
        serveClient(connection);
        {
            std::lock_guard<std::mutex> lock(_clientMutex);
            _clientFd = -1;
        }
        // Stop reading; the descriptor closes once its replies are sent.
        ::shutdown(client, SHUT_RD);
        _receiveFailedName.clear();
    }
}

void FileServer::serveClient(const ConnectionPtr& connection) {
    const int fd = connection->fd;
    std::string messageBytes;
    while (!_stopping) {
        char mark[kMarkLength];
        if (!recvExactly(fd, mark, kMarkLength)) {
            return;
        }
        if (std::memcmp(mark, kHeaderMark, kMarkLength) != 0) {
            continue;  // the search for a header moves in steps of 12 bytes
        }
        unsigned char numbers[4];
        if (!recvExactly(fd, numbers, sizeof(numbers))) {
            return;
        }
        const uint16_t messageLength = littleEndian16(numbers + 2);
        messageBytes.resize(messageLength);
        if (messageLength && !recvExactly(fd, &messageBytes[0], messageLength)) {
            return;
        }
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
        const bool compressed = message.compression() == runtime::FileSendProtos::ZIP;
        bool skip = false;
        if (message.package_index() == 1) {
            _receiveFailedName.clear();
        } else if (filePath == _receiveFailedName) {
            skip = true;
        }
        if (!skip && compressed && message.raw_size() > kMaxContentSize) {
            queueResponse(connection, filePath, kReceiveFailed, EFBIG);
            skip = true;
        }
        std::string& content = package->content;
        if (!receiveContent(fd, bodySize, content)) {
            return;
        }
        if (skip) {
            continue;
        }
        if (compressed) {
            std::string raw;
            const int result = inflateBounded(content, message.raw_size(), raw);
            if (result != Z_OK) {
                queueResponse(connection, filePath, kInflateFailed, result);
                continue;
            }
            content.swap(raw);
        }
        package->connection = connection;
        std::unique_lock<std::mutex> lock(_receiveMutex);
        _receiveRoom.wait(lock, [&] {
            return _stopping || _receiveQueue.empty() || _queuedContent + content.size() <= kMaxQueuedContent;
        });
        if (_stopping) {
            return;
        }
        _queuedContent += content.size();
        _receiveQueue.push_back(std::move(package));
        _receiveReady.notify_one();
    }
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
            _queuedContent -= package->content.size();
            _receiveRoom.notify_all();
        }
        writePackage(*package);
    }
}

bool FileServer::prepareFolders(const std::string& fileName) {
    std::string rootPath = _receiveRoot;
    while (rootPath.size() > 1 && rootPath.back() == '/') {
        rootPath.pop_back();
    }
    if (access(rootPath.c_str(), F_OK) != 0 && !makeDirectoryTree(rootPath)) {
        return false;
    }
    const std::string rootReal = realPathOf(rootPath);
    if (rootReal.empty()) {
        return false;
    }
    const std::vector<std::string> parts = splitByDelimiter(fileName, '/');
    std::string path = rootPath;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty() || parts[i] == ".") {
            continue;
        }
        path += "/" + parts[i];
        struct stat status;
        if (lstat(path.c_str(), &status) != 0) {
            if (i + 1 == parts.size()) {
                return true;  // the file itself is new
            }
            if (mkdir(path.c_str(), 0755) != 0) {
                perror("mkdir error");
                return false;
            }
            continue;
        }
        if (S_ISLNK(status.st_mode) && !isInside(realPathOf(path), rootReal)) {
            errno = EACCES;
            return false;
        }
    }
    return true;
}

void FileServer::writePackage(RecvBufStruct& package) {
    const runtime::FileSendProtos& message = package.message;
    const std::string& filePath = message.file_path();
    const bool first = message.package_index() == 1;
    if (first) {
        _writeFailedName.clear();
    } else if (filePath == _writeFailedName) {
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
        _receiveFailedName = fileName;
    } else if (code == kOpenFailed || code == kWriteFailed) {
        _writeFailedName = fileName;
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
        if (!sendAll(response.connection->fd, frame.data(), static_cast<uint32_t>(frame.size()))) {
            duroz2d::log("FileServer: the reply for %s found its client gone", response.filePath.c_str());
        }
        duroz2d::log("responseFile:%s,result:%d", response.filePath.c_str(), response.resultCode);
    }
}

std::string FileServer::fileInfoPath() const {
    return _receiveRoot + "/fileinfo_debug.json";
}

void FileServer::loadFileInfo() {
    std::vector<std::pair<std::string, std::string>> entries;
    if (FILE* file = fopen(fileInfoPath().c_str(), "r")) {
        std::string text;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0) {
            text.append(buffer, n);
        }
        fclose(file);
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        if (!document.HasParseError() && document.IsObject()) {
            for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
                if (member->value.IsString()) {
                    entries.emplace_back(member->name.GetString(), member->value.GetString());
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
