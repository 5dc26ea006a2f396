#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace runtime {
class FileSendProtos;
}

// Receives project files from a remote development tool over TCP and keeps
// them under the receive root, which the search paths put first. A tool
// sends each file as packages: a 16-byte "RuntimeSend:" header, a
// FileSendProtos message and the content; the server answers each file with
// a FileSendComplete message behind an 18-byte header. Creating the server
// opens no socket and starts no thread; startListening starts the accept,
// write and response threads, and each tool connected is read by a thread
// of its own, so that a slow or silent tool holds no other off.
//
// What arrives from outside stays inside the receive root: a file path must
// be relative, without a ".." part or a NUL, at most kMaxPathLength bytes
// (each part at most NAME_MAX, the whole path below the system's limit),
// must not name the server's own record, and must not lead out of the root
// through a link; else the file is refused with code 3 (EACCES, or
// ENAMETOOLONG for a name too long) and nothing is written.
class FileServer {
public:
    // Result codes of a FileSendComplete reply.
    enum ResultCode : int32_t {
        kWritten = 0,
        kReceiveFailed = 1,
        kInflateFailed = 2,
        kOpenFailed = 3,
        kWriteFailed = 4,
    };

    static constexpr uint32_t kMaxPathLength = 4096;
    // Larger body or raw sizes are refused with code 1 (EFBIG); a larger body
    // also ends the connection, whose stream can no longer be followed.
    static constexpr uint64_t kMaxContentSize = 256u << 20;
    // A connection waits while this much content waits for the write thread
    // or is being inflated for it (one package of any allowed size always
    // passes).
    static constexpr size_t kMaxQueuedContent = 64u << 20;
    // A connection silent this long is ended, and so is one whose package's
    // header and description together take longer.
    static constexpr int kDefaultIdleTimeoutMs = 60000;
    // Content must arrive at least this fast (bytes per second) on top of
    // the idle time: a package that drips is ended however it is paced.
    static constexpr uint64_t kMinContentRate = 1u << 20;
    // Tools connected at once; a further one is closed as it connects.
    static constexpr size_t kMaxConnections = 4;
    // The server's own record of the files received, in the receive root.
    static constexpr const char* kFileInfoName = "fileinfo_debug.json";
    // A larger record is not read.
    static constexpr size_t kMaxFileInfoSize = 64u << 20;

    // Created on first use; its receive root is fixed then.
    static FileServer* getInstance();
    // Shuts the server down and forgets it.
    static void destroyInstance();

    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;
    ~FileServer();

    // "debugruntime/" under the engine's writable path at creation, with
    // "/" separators and a trailing "/".
    std::string getReceiveRoot() const { return _receiveRoot; }

    // Listens on the bind address of the project ("-listen"), 127.0.0.1 when
    // there is none, and starts the three threads. Port 0 takes a free one
    // (getListeningPort tells it). False, with nothing started, when the
    // server already listens or the socket cannot be bound.
    bool startListening(int port);
    int getListeningPort() const { return _listeningPort; }
    bool isListening() const { return _listenFd >= 0; }
    // Closes the sockets, which wakes the threads, and joins them (those of
    // the connections too). The server can listen again afterwards.
    void shutdown();

    // For tests: how long a connection may stay silent; set before listening.
    void setIdleTimeout(int milliseconds) { _idleTimeoutMs = milliseconds; }

    // Reads "fileinfo_debug.json" of the receive root (an empty record when
    // it is missing, over kMaxFileInfoSize or not an object, with a line for
    // the last two) and saves the record every 5 s from then on.
    void loadFileInfo();
    void saveFileInfoJson(float elapsed);
    void recordFileInfo(const std::string& fileName, uint64_t modifyTime);
    void dropFileInfo(const std::string& fileName);
    // The record's entries (file name, modification time as text) in order.
    std::vector<std::pair<std::string, std::string>> getFileInfoEntries() const;

    std::string getCurrentFileName() const;
    void setCurrentFileName(const std::string& name);

    // True when a received file name may name a file below the root, as a
    // text (links are looked at when the file is written). The server's
    // record is no such file.
    static bool isAcceptablePath(const std::string& fileName);

private:
    // One client connection; its descriptor closes when the last reply
    // queued for it has been sent.
    struct Connection {
        explicit Connection(int fd) : fd(fd) {}
        ~Connection();
        int fd;
        // The file whose later packages are skipped: one that failed on
        // receiving (touched by the connection's thread only) or on writing
        // (by the write thread only).
        std::string receiveFailedName;
        std::string writeFailedName;
        // Set when a reply could not be sent whole: nothing more is sent.
        std::atomic<bool> dropped{false};
    };
    using ConnectionPtr = std::shared_ptr<Connection>;
    // The thread that reads a connection. The connection is not held: it
    // closes once its thread and its replies are done with it.
    struct Session {
        std::weak_ptr<Connection> connection;
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    struct RecvBufStruct;
    struct ResponseStruct {
        std::string filePath;
        int32_t resultCode;
        int32_t errorNumber;
        ConnectionPtr connection;
    };

    FileServer();

    void acceptLoop();
    // Starts the thread of a new connection, or closes it when
    // kMaxConnections are served already.
    void startSession(int fd);
    // Joins the threads of the connections that ended (every one when all).
    void joinSessions(bool all);
    // Serves one client until it leaves, falls silent, drips, sends what
    // cannot be followed, or the server shuts down.
    void serveClient(const ConnectionPtr& connection);
    // Inflates the package's content when it is compressed (a failure is
    // answered) and queues it for the write thread; false once the server
    // stops.
    bool queueContent(const ConnectionPtr& connection, std::unique_ptr<RecvBufStruct> package);
    // Takes room in the write queue for so many bytes, waiting while it is
    // full; false once the server stops.
    bool reserveQueueRoom(size_t bytes);
    void releaseQueueRoom(size_t bytes);
    void writeLoop();
    void responseLoop();
    void writePackage(RecvBufStruct& package);
    void queueResponse(const ConnectionPtr& connection, const std::string& fileName, int32_t code,
                       int32_t errorNumber);
    // Creates the folders of the path below the root, refusing to follow a
    // link out of it. False with errno set, and no folder of its own left.
    bool prepareFolders(const std::string& fileName);
    std::string fileInfoPath() const;
    // The record's bytes; false when there is none or it is too large.
    bool readFileInfo(std::string& text) const;

    std::string _receiveRoot;

    std::atomic<int> _listenFd{-1};
    int _listeningPort = 0;
    int _idleTimeoutMs = kDefaultIdleTimeoutMs;
    std::thread _acceptThread;
    std::thread _writeThread;
    std::thread _responseThread;
    std::atomic<bool> _stopping{false};

    // The connections served, so that shutdown can wake their reads.
    std::mutex _sessionMutex;
    std::vector<Session> _sessions;

    std::mutex _receiveMutex;
    std::condition_variable _receiveReady;  // a package was queued, or stop
    std::condition_variable _receiveRoom;   // content left the queue, or stop
    std::deque<std::unique_ptr<RecvBufStruct>> _receiveQueue;
    // Content queued, and room taken for content being inflated.
    size_t _queuedContent = 0;

    std::mutex _responseMutex;
    std::condition_variable _responseReady;
    std::deque<ResponseStruct> _responseQueue;

    mutable std::mutex _fileInfoMutex;
    std::vector<std::pair<std::string, std::string>> _fileInfo;

    mutable std::mutex _currentFileMutex;
    std::string _currentFileName;
};

// Creates every folder of a "/"-separated directory path that does not exist
// yet, from the top ("mkdir error" through perror when one cannot be made).
bool makeDirectoryTree(const std::string& path);
