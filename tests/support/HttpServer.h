/*
 * Serves in-memory files over loopback HTTP from one background thread, which takes connections
 * one at a time, parses the request head, logs it, picks the answer and sends the body. Tests call
 * the setters from their own thread while the server runs. The maps and the request log are shared
 * under m_, and the fault and pacing switches are atomics read without it. A file has to be
 * registered before it is requested, or the answer is a 404. The destructor ends the thread
 * through stop_.
 */
#pragma once
// A small HTTP/1.1 file server on 127.0.0.1 for download tests: GET with an optional
// "Range: bytes=N-", one request per connection, and faults on demand (a connection cut
// after some body bytes, a range ignored, a slow body so progress can be watched).
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wmtest {

class HttpServer {
  public:
    struct Request {
        std::string path;
        long long rangeStart = -1;  // -1: no Range header
    };

    HttpServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The zeroed address leaves the port at 0, so bind takes a free one from the kernel and
        // getsockname reads back which. Servers in parallel tests therefore do not compete for a
        // fixed port.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 16);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, because Run uses fd_ at once. The socket already listens, so a client that
        // connects before the thread is scheduled waits in the backlog.
        thread_ = std::thread([this] { Run(); });
    }
    // The join comes before the close, so Run never polls a closed descriptor. An idle server
    // notices stop_ within about 20 ms, but one still waiting for a request head first sits out
    // that wait.
    ~HttpServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Serve(const std::string& path, std::string body) {
        std::lock_guard<std::mutex> l(m_);
        files_[path] = std::move(body);
    }
    // The next `times` answers for path close the connection after `bytes` body bytes.
    void DropAfter(const std::string& path, size_t bytes, int times = 1) {
        std::lock_guard<std::mutex> l(m_);
        // Replaces any earlier setting for the path. The bytes count from where the answer starts:
        // with 500 here, a range request from 1000 is cut at offset 1500 of the file.
        drops_[path] = {bytes, times};
    }
    void IgnoreRange(bool ignore) { ignoreRange_ = ignore; }
    // Answers a range request with 206 but from the first byte, as a broken proxy might.
    void MisplaceRange(bool misplace) { misplaceRange_ = misplace; }
    // After the headers, sends nothing for this long, then closes (a server gone quiet).
    void HangAfterHeaders(int millis) { hangMillis_ = millis; }
    // Sends the body in pieces of `bytes` with a pause between them.
    void Pace(size_t bytes, int millis) {
        // Zero bytes means the whole body goes out as a single piece.
        paceBytes_ = bytes;
        paceMillis_ = millis;
    }
    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> l(m_);
        return requests_;
    }

  private:
    void Run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms timeout is what lets the loop look at stop_ when no client comes.
            if (poll(&p, 1, 20) <= 0) continue;
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            Handle(c);
            close(c);
        }
    }
    // send may take only part of the data, so this loops until all is out. MSG_NOSIGNAL turns a
    // client that hung up into a false return instead of a SIGPIPE that would end the test
    // process.
    static bool SendAll(int c, const char* data, size_t n) {
        while (n > 0) {
            ssize_t w = send(c, data, n, MSG_NOSIGNAL);
            if (w <= 0) return false;
            data += w;
            n -= size_t(w);
        }
        return true;
    }
    void Handle(int c) {
        std::string head;
        char buf[1024];
        // The head may arrive in several pieces. Reading stops at the blank line or once 16384
        // bytes are in, and a client silent for 2 seconds is dropped without an answer.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) return;
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            head.append(buf, size_t(n));
        }
        Request r;
        // For "GET /a.zip HTTP/1.1" the spaces are at 3 and 10, which gives the 6 characters
        // "/a.zip".
        const auto sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos) return;
        r.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
        // Both spellings are 15 characters long, counting the line break, so the number starts at
        // at + 15. atoll stops at the dash: "bytes=400-" gives 400.
        for (const char* key : {"\r\nRange: bytes=", "\r\nrange: bytes="})
            if (auto at = head.find(key); at != std::string::npos)
                r.rangeStart = std::atoll(head.c_str() + at + 15);
        std::string body;
        bool found = false;
        size_t dropAt = std::string::npos;
        {
            // The body is copied out under the lock, so a slow or hanging answer does not block
            // the test thread in Serve or requests(). A drop is used up here, even if the answer
            // turns out to be a 404 or 416.
            std::lock_guard<std::mutex> l(m_);
            requests_.push_back(r);
            if (auto it = files_.find(r.path); it != files_.end()) {
                body = it->second;
                found = true;
            }
            if (auto it = drops_.find(r.path); it != drops_.end() && it->second.second > 0) {
                dropAt = it->second.first;
                --it->second.second;
            }
        }
        std::string reply;
        size_t from = 0;
        if (!found) {
            const std::string page = "no such file";
            reply = "HTTP/1.1 404 Not Found\r\nContent-Length: " + std::to_string(page.size()) +
                    "\r\nConnection: close\r\n\r\n" + page;
            SendAll(c, reply.data(), reply.size());
            return;
        }
        if (r.rangeStart >= 0 && !ignoreRange_) {
            // A start equal to the size is refused too: a 1000-byte file has nothing left at
            // offset 1000.
            if (size_t(r.rangeStart) >= body.size()) {
                reply =
                    "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                SendAll(c, reply.data(), reply.size());
                return;
            }
            // The header states the offset really sent, so a misplaced range is visible to a
            // client that checks it. Normally 400 of a 1000-byte file gives "bytes 400-999/1000"
            // and a length of 600.
            from = misplaceRange_ ? 0 : size_t(r.rangeStart);
            reply = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(from) + "-" +
                    std::to_string(body.size() - 1) + "/" + std::to_string(body.size()) + "\r\n";
        } else {
            reply = "HTTP/1.1 200 OK\r\n";
        }
        // The full remaining length is promised even when a drop is due, so the client can tell
        // that the body was cut short.
        reply += "Content-Length: " + std::to_string(body.size() - from) + "\r\nConnection: close\r\n\r\n";
        if (!SendAll(c, reply.data(), reply.size())) return;
        if (hangMillis_ > 0) {
            // Sleeps in 10 ms slices so that the destructor does not have to wait out a long hang.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(hangMillis_.load());
            while (!stop_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return;
        }
        size_t end = body.size();
        if (dropAt != std::string::npos) end = std::min(end, from + dropAt);
        // Without pacing the piece is the whole range. It is zero only when there is nothing to
        // send, and then the loop below does not run, so it cannot spin.
        const size_t piece = paceBytes_ ? paceBytes_.load() : end - from;
        for (size_t at = from; at < end && !stop_; at += piece) {
            if (!SendAll(c, body.data() + at, std::min(piece, end - at))) return;
            if (paceMillis_) std::this_thread::sleep_for(std::chrono::milliseconds(paceMillis_.load()));
        }
        // A cut connection: no more bytes, whatever the length promised.
        shutdown(c, SHUT_RDWR);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false}, ignoreRange_{false}, misplaceRange_{false};
    std::atomic<size_t> paceBytes_{0};
    std::atomic<int> paceMillis_{0}, hangMillis_{0};
    mutable std::mutex m_;
    std::map<std::string, std::string> files_;
    // Path to the body bytes sent before the cut, and how many answers are still to be cut.
    std::map<std::string, std::pair<size_t, int>> drops_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace wmtest
