/*
 * Downloads one address into a part file with libcurl, in a loop of tries that continue from the
 * bytes still on disk. Each try has a fresh Transfer that the curl callbacks share: the header
 * callback notes status and ranges, the body callback judges its first bytes by them before
 * writing, and the progress callback carries a cancel. Once curl returns, the flags left in that
 * Transfer, the status and the file's size decide between an answer and another try.
 */
#include "engine/assets/HttpDownload.h"

#include <curl/curl.h>
#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace engine {

bool IsHttpUrl(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

std::string RedactedUrl(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const auto hostStart = scheme + 3;
    const auto pathStart = url.find_first_of("/?#", hostStart);
    const auto at = url.rfind('@', pathStart == std::string::npos ? url.size() : pathStart);
    if (at == std::string::npos || at < hostStart) return url;
    return url.substr(0, hostStart) + "***@" + url.substr(at + 1);
}

namespace {

// curl's global setup must come before any handle is made, and call_once lets several threads
// start downloads at the same moment without running it twice.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One try's state, shared with curl's callbacks.
struct Transfer {
    FILE* file = nullptr;
    std::string partPath;
    int64_t have = 0;  // bytes of the part file this try continues from
    // Bytes this try has added; have + written is the length reached in the part file.
    int64_t written = 0;
    int64_t expected = 0;
    long status = 0;
    int64_t rangeStart = -1;  // from Content-Range
    bool decided = false;     // the body's first bytes were seen and judged
    // Stays false for statuses other than 200 and 206, which keeps an error page out of the part
    // file.
    bool keepBody = false;
    bool restart = false;  // the server answered for other bytes: start over
    bool tooLarge = false;
    bool writeFailed = false;
    const std::function<void(int64_t, int64_t)>* progress = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    // Length of this answer's body, -1 if not sent. For a 206 that is only the remaining part, not
    // the whole file.
    int64_t contentLength = -1;
};

// curl hands over one header line per call, and any return value other than len would abort the
// transfer.
size_t OnHeader(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * n;
    std::string line(data, len);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response (after a redirect or a 100): forget the last one's headers.
        t->status = 0;
        t->rangeStart = -1;
        t->contentLength = -1;
        const auto sp = line.find(' ');
        if (sp != std::string::npos) t->status = std::strtol(line.c_str() + sp + 1, nullptr, 10);
    } else if (line.size() > 15 && strncasecmp(line.c_str(), "content-length:", 15) == 0) {
        t->contentLength = std::strtoll(line.c_str() + 15, nullptr, 10);
    } else if (line.size() > 14 && strncasecmp(line.c_str(), "content-range:", 14) == 0) {
        const auto bytes = line.find("bytes", 14);
        if (bytes != std::string::npos) {
            const char* p = line.c_str() + bytes + 5;
            while (*p == ' ') ++p;
            char* end = nullptr;
            const long long start = std::strtoll(p, &end, 10);
            if (end != p && *end == '-') t->rangeStart = start;
        }
    }
    return len;
}

// Mode "wb" empties the file, so have must drop to 0 with it or the size check and progress would
// count bytes that are gone.
bool Reopen(Transfer* t) {
    if (t->file) std::fclose(t->file);
    t->file = std::fopen(t->partPath.c_str(), "wb");
    t->have = 0;
    return t->file != nullptr;
}

// Returning less than len makes curl stop with a write error. The flag set before each such return
// tells HttpDownload the real cause.
size_t OnBody(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * n;
    if (!t->decided) {
        t->decided = true;
        if (t->status == 206) {
            // A 206 without a usable Content-Range leaves -1 here and restarts as well: appending
            // bytes from an unknown position would corrupt the file.
            if (t->rangeStart != t->have) {
                t->restart = true;
                return 0;
            }
            t->keepBody = true;
        } else if (t->status == 200) {
            // The whole file again: what we had is dropped, not appended to.
            t->keepBody = true;
            if (t->have > 0 && !Reopen(t)) {
                t->writeFailed = true;
                return 0;
            }
        }
    }
    if (!t->keepBody) return len;  // an error page: read and forgotten
    // Tested before the write, so the file never grows past the expected size. With expected 1000,
    // have 900 and written 50, a block of 60 would reach 1010 and is refused.
    if (t->expected > 0 && t->have + t->written + int64_t(len) > t->expected) {
        t->tooLarge = true;
        return 0;
    }
    if (std::fwrite(data, 1, len, t->file) != len) {
        t->writeFailed = true;
        return 0;
    }
    t->written += int64_t(len);
    if (t->progress && *t->progress) {
        int64_t total = t->expected;
        // On a resumed try the length covers only the rest: have 600 plus a length of 400 gives a
        // total of 1000. After a reopen have is 0 and the length is the whole file.
        if (total <= 0 && t->contentLength >= 0) total = t->have + t->contentLength;
        (*t->progress)(t->have + t->written, total);
    }
    return len;
}

// A nonzero return makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK, which HttpDownload
// checks together with the flag.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

// A missing or unreadable file counts as 0 bytes, which makes the next try start afresh.
int64_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto s = fs::file_size(path, ec);
    return ec ? 0 : int64_t(s);
}

}  // namespace

HttpDownloadOutcome HttpDownload(const std::string& url, const std::string& partPath,
                                 const HttpDownloadOptions& options,
                                 const std::function<void(int64_t, int64_t)>& progress,
                                 const std::atomic<bool>* cancel) {
    HttpDownloadOutcome out;
    if (!IsHttpUrl(url)) {
        out.result = HttpDownloadResult::HttpError;
        out.error = "not an http(s) address: " + RedactedUrl(url);
        return out;
    }
    GlobalInit();
    const std::string shown = RedactedUrl(url);
    double delay = options.retryDelaySeconds;
    const int attempts = options.attempts < 1 ? 1 : options.attempts;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        out.attempts = attempt;
        if (cancel && cancel->load()) {
            out.result = HttpDownloadResult::Cancelled;
            out.error = "cancelled";
            return out;
        }
        // Made anew for each try, so no flag or count of a failed try can affect the next one.
        Transfer t;
        t.partPath = partPath;
        t.expected = options.expectedSize;
        t.progress = &progress;
        t.cancel = cancel;
        t.have = FileSize(partPath);
        // With have at 0 the file is opened with "wb" below, which drops the old bytes.
        if (t.expected > 0 && t.have > t.expected) t.have = 0;  // not ours: start over
        if (t.expected > 0 && t.have == t.expected) {
            // Complete already (an earlier run); the checksum decides whether it is right.
            out.result = HttpDownloadResult::Ok;
            out.error.clear();
            return out;
        }
        // Append mode puts new bytes right after the have bytes that the Range request skips.
        t.file = std::fopen(partPath.c_str(), t.have > 0 ? "ab" : "wb");
        if (!t.file) {
            out.result = HttpDownloadResult::WriteError;
            out.error = "cannot write " + partPath;
            return out;
        }
        CURL* c = curl_easy_init();
        if (!c) {
            std::fclose(t.file);
            out.result = HttpDownloadResult::NetworkError;
            out.error = "cannot start a transfer";
            return out;
        }
        const std::string range = std::to_string(t.have) + "-";
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are limited to the same two schemes, as IsHttpUrl has only looked at the first
        // address.
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
        // Keeps curl from using signals for its timeouts, which do not mix with transfers on
        // worker threads.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_USERAGENT, "Wraithmoor");
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
        // Works as a pair with the next but one option: less than 1 byte per second for
        // stallSeconds ends the try.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options.stallSeconds);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
        // curl leaves the progress callback off by default; without this line OnProgress would not
        // run and a cancel would go unnoticed during a transfer.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
        if (t.have > 0) {
            curl_easy_setopt(c, CURLOPT_RANGE, range.c_str());
            out.resumed = true;
        }
        // Blocks until the transfer ends. The callbacks run inside this call, so pointers to the
        // local t stay valid for them.
        const CURLcode rc = curl_easy_perform(c);
        curl_easy_cleanup(c);
        // Closing flushes the buffered bytes, so a full disk may show up only here.
        const bool closed = std::fclose(t.file) == 0;
        t.file = nullptr;
        out.httpStatus = t.status;

        // Our own stops are looked at before rc, because curl reports them as an ordinary write
        // error.
        if (t.writeFailed || !closed) {
            out.result = HttpDownloadResult::WriteError;
            out.error = "cannot write " + partPath;
            return out;
        }
        if (t.tooLarge) {
            std::error_code ec;
            // Removed so that a later run does not continue from a body that did not match the
            // listing.
            fs::remove(partPath, ec);
            out.result = HttpDownloadResult::TooLarge;
            out.error = "the server sent more than the listed " + std::to_string(t.expected) + " bytes";
            return out;
        }
        // The part file stays, and a later call can resume from it.
        if (rc == CURLE_ABORTED_BY_CALLBACK && cancel && cancel->load()) {
            out.result = HttpDownloadResult::Cancelled;
            out.error = "cancelled";
            return out;
        }
        // A restart also leaves rc in error, since OnBody refused the data, but it is not a
        // network failure.
        const bool network = rc != CURLE_OK && !t.restart;
        if (!network && !t.restart) {
            if (t.status == 404 || t.status == 410) {
                out.result = HttpDownloadResult::NotFound;
                out.error = shown + " answered " + std::to_string(t.status);
                return out;
            }
            // Also the way out when the size is unknown and the part file is already whole: a
            // range starting at its end cannot be served, so the file is fetched again. This uses
            // up one try.
            if (t.status == 416) {
                // Our partial file does not fit the server's: start again from nothing.
                std::error_code ec;
                fs::remove(partPath, ec);
                out.error = shown + " answered 416";
                continue;
            }
            if (t.status >= 400 && t.status < 500) {
                out.result = HttpDownloadResult::HttpError;
                out.error = shown + " answered " + std::to_string(t.status);
                return out;
            }
            if (t.status == 200 || t.status == 206) {
                const int64_t size = FileSize(partPath);
                // Without an expected size, curl's clean finish is the only proof of completeness.
                // With one, a short file is kept and the next try asks for the rest.
                if (t.expected <= 0 || size >= t.expected) {
                    out.result = HttpDownloadResult::Ok;
                    out.error.clear();
                    return out;
                }
                out.error = shown + ": the connection ended after " + std::to_string(size) + " of " +
                            std::to_string(t.expected) + " bytes";
            } else {
                out.error = shown + " answered " + std::to_string(t.status);
            }
        } else if (t.restart) {
            std::error_code ec;
            fs::remove(partPath, ec);
            out.error = shown + " answered for other bytes than asked";
            continue;  // nothing was wrong with the network: no wait
        } else {
            out.error = shown + ": " + curl_easy_strerror(rc);
        }
        // Server errors such as 5xx come through here too, not only dropped connections.
        out.result = HttpDownloadResult::NetworkError;
        if (attempt < attempts && delay > 0) {
            // Wait in small steps so a cancel is not held up by the back-off.
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(delay);
            // A cancel only ends the wait; the check at the top of the next try returns Cancelled.
            while (std::chrono::steady_clock::now() < until && !(cancel && cancel->load()))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // With the default options the waits are 0.5, 1 and 2 s, and none follows the fourth
            // try.
            delay *= 2;
        }
    }
    // Out of tries: error still holds the text of the last one.
    out.result = HttpDownloadResult::NetworkError;
    return out;
}

}  // namespace engine
