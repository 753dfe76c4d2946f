#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct HttpDownloadOptions {
    int attempts = 4;                // tries in all; each one resumes where the last stopped
    double retryDelaySeconds = 0.5;  // doubled after every failed try
    long connectTimeoutSeconds = 10;
    long stallSeconds = 30;    // a connection that sends nothing for this long is dropped
    int64_t expectedSize = 0;  // bytes the listing promises (0: unknown); more is refused
};

enum class HttpDownloadResult { Ok, NotFound, HttpError, NetworkError, WriteError, TooLarge, Cancelled };

struct HttpDownloadOutcome {
    HttpDownloadResult result = HttpDownloadResult::NetworkError;
    long httpStatus = 0;
    int attempts = 0;
    bool resumed = false;  // some try continued a partial file by Range
    std::string error;     // empty on success
};

// True for http:// and https:// addresses, the only ones we fetch.
bool IsHttpUrl(const std::string& s);
// The address without a "user:password@" part, for messages.
std::string RedactedUrl(const std::string& url);

// Fetches url into partPath. A partial file left by an earlier try (or run) is continued
// with a Range request; a server that ignores the range, or answers for other bytes, is
// read again from the start into a truncated file. Network failures and 5xx answers are
// tried again up to options.attempts times; 4xx answers are not. progress(done, total)
// runs on the calling thread (total 0 when unknown); a set cancel flag ends the transfer.
HttpDownloadOutcome HttpDownload(const std::string& url, const std::string& partPath,
                                 const HttpDownloadOptions& options,
                                 const std::function<void(int64_t, int64_t)>& progress = {},
                                 const std::atomic<bool>* cancel = nullptr);

}  // namespace engine
