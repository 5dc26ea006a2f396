#include "engine/network/Downloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/network/CurlTransfer.h"
#include "engine/network/MainThreadLink.h"
#include "engine/platform/FileUtils.h"

namespace duroz2d {
namespace network {

namespace {
DownloaderHints normalized(DownloaderHints hints) {
    hints.countOfMaxProcessingTasks = std::max<uint32_t>(1, hints.countOfMaxProcessingTasks);
    hints.timeoutInSeconds = std::max<uint32_t>(1, hints.timeoutInSeconds);
    // Without a suffix the download would be written under its final name.
    if (hints.tempFileNameSuffix.empty()) {
        hints.tempFileNameSuffix = DownloaderHints().tempFileNameSuffix;
    }
    return hints;
}

void createParentDirectory(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        FileUtils::getInstance()->createDirectory(path.substr(0, slash));
    }
}
}  // namespace

// One task on its way: made on the main thread, run by a worker, completed
// and destroyed on the main thread.
struct Downloader::Job {
    Job(Downloader* owner, std::shared_ptr<const DownloadTask> downloadTask, bool intoFile)
        : life(owner->_life), downloader(owner), task(std::move(downloadTask)), toFile(intoFile) {}
    // A temporary file that did not become the storage path goes.
    ~Job() {
        if (file) {
            std::fclose(file);
        }
        if (!tempPath.empty() && !committed) {
            FileUtils::getInstance()->removeFile(tempPath);
        }
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    void fail(int code, int internal, const std::string& text) {
        errorCode = code;
        errorCodeInternal = internal;
        errorStr = text;
    }

    // libcurl's write callback, on the worker.
    static size_t write(char* bytes, size_t size, size_t count, void* self) {
        Job& job = *static_cast<Job*>(self);
        const size_t length = size * count;
        if (job.file) {
            if (std::fwrite(bytes, 1, length, job.file) != length) {
                job.writeErrno = errno;
                return 0;
            }
        } else {
            job.data.insert(job.data.end(), bytes, bytes + length);
        }
        curl_off_t expected = -1;
        curl_easy_getinfo(job.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        job.expected = std::max<curl_off_t>(0, expected);
        job.received += static_cast<int64_t>(length);
        job.unreported += static_cast<int64_t>(length);
        job.downloader->reportProgress(job, false);
        return length;
    }

    MainThreadLink link;
    const std::weak_ptr<int> life;
    Downloader* const downloader;
    const std::shared_ptr<const DownloadTask> task;
    const bool toFile;

    // Set only once the task holds its storage path in the downloader.
    std::string tempPath;
    FILE* file = nullptr;
    int writeErrno = 0;
    bool committed = false;
    std::vector<unsigned char> data;

    CURL* easy = nullptr;
    int64_t received = 0;
    int64_t unreported = 0;
    int64_t expected = 0;
    // Whether a progress report is still waiting for the main thread.
    const std::shared_ptr<std::atomic<bool>> reportQueued = std::make_shared<std::atomic<bool>>(false);

    int errorCode = DownloadTask::ERROR_NO_ERROR;
    int errorCodeInternal = 0;
    std::string errorStr;
};

Downloader::Downloader() : Downloader(DownloaderHints()) {}

Downloader::Downloader(const DownloaderHints& hints)
    : _hints(normalized(hints)),
      _life(std::make_shared<int>(0)),
      _transfers(std::make_unique<TransferGroup>()),
      _pool(_hints.countOfMaxProcessingTasks, [this](JobPtr job) { handle(std::move(job)); }) {
    initCurlOnce();
}

Downloader::~Downloader() {
    _life.reset();
    _transfers->abortAll();
    // The jobs left over are destroyed here, on the main thread, and take
    // their temporary files with them.
    _pool.stop();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadDataTask(const std::string& srcUrl,
                                                                       const std::string& identifier) {
    auto task = std::make_shared<const DownloadTask>(srcUrl, "", identifier);
    auto job = std::make_shared<Job>(this, task, false);
    if (!isHttpUrl(srcUrl)) {
        refuse(job, "only http and https URLs are downloaded: " + srcUrl);
    } else {
        _pool.post(std::move(job));
    }
    return task;
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& srcUrl,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    auto task = std::make_shared<const DownloadTask>(srcUrl, storagePath, identifier);
    auto job = std::make_shared<Job>(this, task, true);
    if (!isHttpUrl(srcUrl)) {
        refuse(job, "only http and https URLs are downloaded: " + srcUrl);
    } else if (storagePath.empty()) {
        refuse(job, "a file download needs a storage path");
    } else if (!_storagePaths.insert(storagePath).second) {
        refuse(job, "another download is writing " + storagePath);
    } else {
        job->tempPath = storagePath + _hints.tempFileNameSuffix;
        createParentDirectory(storagePath);
        _pool.post(std::move(job));
    }
    return task;
}

void Downloader::refuse(const JobPtr& job, const std::string& why) {
    job->fail(DownloadTask::ERROR_INVALID_PARAMS, 0, why);
    finish(job);
}

// On a worker.
void Downloader::handle(JobPtr job) {
    download(*job);
    if (_transfers->isAborted()) {
        _pool.handBack(std::move(job));
        return;
    }
    if (job->unreported > 0) {
        reportProgress(*job, true);
    }
    finish(std::move(job));
}

// On a worker.
void Downloader::download(Job& job) {
    if (job.toFile) {
        job.file = std::fopen(job.tempPath.c_str(), "wb");
        if (!job.file) {
            job.fail(DownloadTask::ERROR_FILE_OP_FAILED, errno,
                     "can not write " + job.tempPath + ": " + std::strerror(errno));
            return;
        }
    }
    char errorBuffer[CURL_ERROR_SIZE];
    const long timeout = static_cast<long>(_hints.timeoutInSeconds);
    CurlEasyPtr easy = makeEasyHandle(timeout, errorBuffer);
    if (!easy) {
        job.fail(DownloadTask::ERROR_IMPL_INTERNAL, CURLE_OUT_OF_MEMORY, "libcurl could not start a transfer");
        return;
    }
    job.easy = easy.get();
    curl_easy_setopt(job.easy, CURLOPT_URL, job.task->requestURL.c_str());
    // A download may take long; one that stops receiving may not.
    curl_easy_setopt(job.easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(job.easy, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(job.easy, CURLOPT_WRITEFUNCTION, &Job::write);
    curl_easy_setopt(job.easy, CURLOPT_WRITEDATA, &job);
    const CURLcode result = _transfers->perform(job.easy);
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    job.easy = nullptr;

    const bool closed = !job.file || std::fclose(job.file) == 0;
    const int closeErrno = errno;
    job.file = nullptr;
    if (job.writeErrno) {
        job.fail(DownloadTask::ERROR_FILE_OP_FAILED, job.writeErrno,
                 "can not write " + job.tempPath + ": " + std::strerror(job.writeErrno));
    } else if (result != CURLE_OK) {
        job.fail(DownloadTask::ERROR_IMPL_INTERNAL, result, transferErrorText(result, errorBuffer));
    } else if (status >= 400) {
        job.fail(DownloadTask::ERROR_IMPL_INTERNAL, static_cast<int>(status), "HTTP status " + std::to_string(status));
    } else if (!closed) {
        job.fail(DownloadTask::ERROR_FILE_OP_FAILED, closeErrno,
                 "can not write " + job.tempPath + ": " + std::strerror(closeErrno));
    }
}

// On a worker. Only the last report is sent while an earlier one waits.
void Downloader::reportProgress(Job& job, bool last) {
    if (job.reportQueued->exchange(true) && !last) {
        return;
    }
    const int64_t bytes = job.unreported;
    const int64_t total = job.received;
    const int64_t expected = job.expected;
    job.unreported = 0;
    job.link.post([life = job.life, owner = job.downloader, task = job.task, queued = job.reportQueued, bytes, total,
                   expected] {
        queued->store(false);
        if (!life.expired() && owner->onTaskProgress) {
            const auto callback = owner->onTaskProgress;
            callback(*task, bytes, total, expected);
        }
    });
}

void Downloader::finish(JobPtr job) {
    const MainThreadLink& link = job->link;
    link.post([job = std::move(job)] {
        if (!job->life.expired()) {
            job->downloader->complete(*job);
        }
    });
}

// The callback may destroy the downloader: nothing touches it afterwards.
void Downloader::complete(Job& job) {
    const DownloadTask& task = *job.task;
    if (!job.tempPath.empty()) {
        _storagePaths.erase(task.storagePath);
        if (job.errorCode == DownloadTask::ERROR_NO_ERROR) {
            job.committed = FileUtils::getInstance()->renameFile(job.tempPath, task.storagePath);
            if (!job.committed) {
                job.fail(DownloadTask::ERROR_FILE_OP_FAILED, 0, "can not move the download to " + task.storagePath);
            }
        }
    }
    if (job.errorCode != DownloadTask::ERROR_NO_ERROR) {
        if (const auto callback = onTaskError) {
            callback(task, job.errorCode, job.errorCodeInternal, job.errorStr);
        }
    } else if (job.toFile) {
        if (const auto callback = onFileTaskSuccess) {
            callback(task);
        }
    } else if (const auto callback = onDataTaskSuccess) {
        callback(task, job.data);
    }
}

}  // namespace network
}  // namespace duroz2d
