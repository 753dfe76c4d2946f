#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// Where the reachability verifier knocks (content/config/NAME.json). An empty host means
// none is configured: the verifier then never verifies and says so once.
struct ReachabilityConfig {
    static constexpr const char* kAssetType = "ReachabilityConfig";
    std::string host;
    int port = 0;
    float checkInterval = 10;  // seconds between checks while verified
    float retryInterval = 3;   // seconds between checks while not
    float timeout = 2;         // seconds a connection attempt may take
    void Describe(Fields& f);
};

// Tests a real connection: a TCP connect to the configured host and port, off the main
// thread, repeated on a timer. Status changes are raised on the main thread.
class InternetReachabilityVerifier : public Component {
public:
    enum class Status { Offline = 0, PendingVerification = 1, NetVerified = 2, Error = 3, NotYetVerified = 4 };

    std::string configAsset = "Reachability";

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    Status status() const { return status_; }
    bool IsVerified() const { return status_ == Status::NetVerified; }
    const ReachabilityConfig& config() const { return config_; }
    // Replaces the configured address (tests, a settings screen); checks again at once.
    void SetTarget(const std::string& host, int port);
    void CheckNow() { nextCheck_ = 0; }

    Event<Status> statusChanged;

    // The first verifier among the loaded scenes, or null.
    static InternetReachabilityVerifier* Find();
    // The basic flag: some network interface other than loopback is up with an address.
    static bool AnyNetworkReachable();
    // One blocking connection attempt (exposed for tests and tools).
    static bool TryConnect(const std::string& host, int port, float timeoutSeconds, std::string* error = nullptr);

private:
    struct Probe;
    void SetStatus(Status s);
    ReachabilityConfig config_;
    Status status_ = Status::NotYetVerified;
    double nextCheck_ = 0;
    std::shared_ptr<Probe> probe_;
    bool warnedNoHost_ = false;
};

}  // namespace engine
