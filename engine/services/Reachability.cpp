/*
 * Update starts one detached thread per connection attempt and picks up its answer on a later
 * frame. The two sides share only a Probe, so dropping the component's pointer to it discards the
 * answer without waiting for the thread. Status changes all go through SetStatus, called from
 * Update alone, so listeners run there.
 */
#include "engine/services/Reachability.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Lookup.h"
#include "engine/core/Time.h"

namespace engine {

void ReachabilityConfig::Describe(Fields& f) {
    f.Field("host", host);
    f.Field("port", port);
    f.Field("checkInterval", checkInterval);
    f.Field("retryInterval", retryInterval);
    f.Field("timeout", timeout);
}

// One check in flight: the thread writes the answer, the main thread polls it.
struct InternetReachabilityVerifier::Probe {
    // Stored last, with release order: once Update reads true with acquire order, ok is fully
    // written.
    std::atomic<bool> done{false};
    bool ok = false;
    std::string error;
};

void InternetReachabilityVerifier::Describe(Fields& f) {
    f.Field("configAsset", configAsset);
    // The empty setter makes status read-only; a written value is ignored.
    f.Property("status", [this] { return static_cast<int>(status_); }, [](int) {});
    f.Operation("CheckNow", [this] { CheckNow(); });
    f.Operation("SetTarget", [this](std::string host, int port) { SetTarget(host, port); });
}

void InternetReachabilityVerifier::OnEnable() {
    // Without the asset config_ keeps what it held; at first that is an empty host, which Update
    // turns into Offline.
    if (auto c = Resources::Load<ReachabilityConfig>(configAsset))
        config_ = *c;
    else
        Debug::LogError("Reachability: no configuration asset '" + configAsset + "'");
    nextCheck_ = 0;
}

// The thread holds its own reference to the probe, so it can still finish after this; its answer
// is dropped.
void InternetReachabilityVerifier::OnDisable() { probe_.reset(); }

void InternetReachabilityVerifier::SetTarget(const std::string& host, int port) {
    config_.host = host;
    config_.port = port;
    probe_.reset();  // an answer about the old address no longer counts
    warnedNoHost_ = false;
    nextCheck_ = 0;
}

void InternetReachabilityVerifier::SetStatus(Status s) {
    if (s == status_) return;
    status_ = s;
    statusChanged.Invoke(s);
}

void InternetReachabilityVerifier::Update() {
    const double now = Time::RealtimeAsDouble();
    if (probe_) {
        // While an attempt is in flight no second one starts, even if nextCheck_ has passed.
        if (!probe_->done.load(std::memory_order_acquire)) return;
        bool ok = probe_->ok;
        probe_.reset();
        SetStatus(ok ? Status::NetVerified : Status::Offline);
        // Counted from the frame that saw the answer: at time 52 with the default intervals,
        // success sets 62 and failure 55.
        nextCheck_ = now + (ok ? config_.checkInterval : config_.retryInterval);
        return;
    }
    if (now < nextCheck_) return;
    if (config_.host.empty() || config_.port <= 0 || config_.port > 65535) {
        if (!warnedNoHost_) Debug::Log("Reachability: no address configured; the connection is never verified");
        warnedNoHost_ = true;
        SetStatus(Status::Offline);
        nextCheck_ = now + config_.retryInterval;
        return;
    }
    // A verified connection stays NetVerified during its periodic recheck, so listeners don't see
    // it drop to pending each time.
    if (status_ != Status::NetVerified) SetStatus(Status::PendingVerification);
    auto probe = std::make_shared<Probe>();
    probe_ = probe;
    // Captured by value, and TryConnect is static, so the thread never touches the component,
    // which may be retargeted or destroyed meanwhile.
    std::thread([probe, host = config_.host, port = config_.port, timeout = config_.timeout] {
        probe->ok = TryConnect(host, port, timeout, &probe->error);
        probe->done.store(true, std::memory_order_release);
    }).detach();
}

bool InternetReachabilityVerifier::TryConnect(const std::string& host, int port, float timeoutSeconds,
                                              std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::string service = std::to_string(port);
    if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &list); rc != 0) {
        if (error) *error = gai_strerror(rc);
        return false;
    }
    bool ok = false;
    int ms = timeoutSeconds > 0 ? static_cast<int>(timeoutSeconds * 1000) : 1;
    // Tries the resolved addresses in turn until one accepts. The timeout covers each address
    // separately and not the name lookup: at 2 seconds, two silent addresses take about 4.
    for (addrinfo* a = list; a && !ok; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int rc = connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc == 0) {
            ok = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, ms) == 1) {
                // A non-blocking connect becomes writable on failure as well as success, so only
                // SO_ERROR tells them apart.
                int soError = 0;
                socklen_t len = sizeof soError;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
                ok = soError == 0;
                if (!ok && error) *error = std::strerror(soError);
            } else if (error) {
                *error = "timed out";
            }
        } else if (error) {
            *error = std::strerror(errno);
        }
        close(fd);
    }
    freeaddrinfo(list);
    return ok;
}

bool InternetReachabilityVerifier::AnyNetworkReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool any = false;
    // ifa_addr can be null for an interface without an address, so it is tested before its family
    // is read.
    for (ifaddrs* i = list; i && !any; i = i->ifa_next)
        any = i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK) &&
              (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
    freeifaddrs(list);
    return any;
}

InternetReachabilityVerifier* InternetReachabilityVerifier::Find() {
    auto all = FindObjectsOfType<InternetReachabilityVerifier>();
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine

WM_REGISTER_COMPONENT(engine::InternetReachabilityVerifier, "InternetReachabilityVerifier");
