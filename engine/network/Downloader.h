#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/network/WorkerPool.h"

namespace duroz2d {
namespace network {

class TransferGroup;

// One download as the downloader was asked for it.
class DownloadTask {
public:
    // The errorCode of Downloader::onTaskError. errorCodeInternal then says
    // more: for ERROR_IMPL_INTERNAL the libcurl code, or the HTTP status
    // (400 and above) when the server refused; errno for ERROR_FILE_OP_FAILED.
    enum : int {
        ERROR_NO_ERROR = 0,
        ERROR_INVALID_PARAMS = -1,
        ERROR_FILE_OP_FAILED = -2,
        ERROR_IMPL_INTERNAL = -3,
    };

    DownloadTask(const std::string& url, const std::string& path, const std::string& id)
        : requestURL(url), storagePath(path), identifier(id) {}

    const std::string requestURL;
    // "" for a download into memory.
    const std::string storagePath;
    const std::string identifier;
};

struct DownloaderHints {
    // Downloads that run at once; the others wait their turn.
    uint32_t countOfMaxProcessingTasks = 6;
    // The connect timeout, and how long a download may go without receiving
    // a byte before it fails.
    uint32_t timeoutInSeconds = 45;
    // A file download is written to its storage path plus this suffix and
    // renamed to the storage path once it is complete.
    std::string tempFileNameSuffix = ".tmp";
};

// Downloads http and https URLs into memory or into files on worker threads.
// Every callback runs on the main thread, in a frame of the director's
// scheduler, never inside the call that created the task.
//
// Progress: onTaskProgress reports the bytes received since its previous
// report, the total received so far and the total expected (0 when the
// server does not say). Reports are merged while the main thread has not
// taken the previous one, so their number does not follow the network's
// packets; the last one, before the task's end, has the whole count.
//
// A file download never writes under its storage path until it is complete:
// it goes to a temporary file beside it (the folders above are created),
// which is renamed on success and removed on failure, so a failed download
// leaves whatever was at the storage path before as it was. Two file tasks
// for one storage path at once are refused.
//
// A server status of 400 or above fails the task (ERROR_IMPL_INTERNAL with
// the status as internal code).
//
// Made and used on the main thread. The destructor aborts the downloads in
// flight and joins the workers; their temporary files are removed and no
// callback runs afterwards.
class Downloader {
public:
    Downloader();
    explicit Downloader(const DownloaderHints& hints);
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    std::shared_ptr<const DownloadTask> createDownloadDataTask(const std::string& srcUrl,
                                                               const std::string& identifier = "");
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& srcUrl,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "");

    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;
    std::function<void(const DownloadTask& task, std::vector<unsigned char>& data)> onDataTaskSuccess;
    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& errorStr)>
        onTaskError;

private:
    struct Job;
    using JobPtr = std::shared_ptr<Job>;

    std::shared_ptr<const DownloadTask> start(std::shared_ptr<const DownloadTask> task);
    void refuse(const JobPtr& job, const std::string& why);
    void handle(JobPtr job);
    void download(Job& job);
    void reportProgress(Job& job, bool last);
    void finish(JobPtr job);
    void complete(Job& job);

    const DownloaderHints _hints;
    // Storage paths of the file tasks in flight.
    std::set<std::string> _storagePaths;
    // Callbacks on their way to the main thread hold a weak reference: once
    // the downloader is gone they do nothing.
    std::shared_ptr<int> _life;
    std::unique_ptr<TransferGroup> _transfers;
    WorkerPool<JobPtr> _pool;
};

}  // namespace network
}  // namespace duroz2d
