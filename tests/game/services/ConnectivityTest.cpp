// The reachability verifier against a real listener on the loopback, and the game's
// connectivity facade that follows it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/core/Lookup.h"
#include "game/services/InternetManager.h"
#include "support/Harness.h"
#include "support/Listener.h"
#include "support/TempContent.h"

namespace {

using Assets::Scripts::InternetManager;
using Status = engine::InternetReachabilityVerifier::Status;

using wmtest::Listener;

// Writes a reachability config for each test, loads a verifier and a manager on top of it, and
// records every announced change in order.
struct Connectivity : ::testing::Test {
    std::unique_ptr<wmtest::TempContent> content;
    std::unique_ptr<wmtest::Harness> h;
    std::vector<bool> changes;
    engine::Subscription sub;

    // The config must be written before the scene loads, since the verifier takes its address from
    // it. Intervals of 0.05 seconds keep the waits short.
    void Start(const std::string& host, int port) {
        content = std::make_unique<wmtest::TempContent>(std::string(WM_TEST_TMP_DIR) + "/content-reach");
        content->Write("config/Reachability.json", R"({"type": "ReachabilityConfig", "host": ")" + host +
                                                        R"(", "port": )" + std::to_string(port) +
                                                        R"(, "checkInterval": 0.05, "retryInterval": 0.05, "timeout": 0.5})");
        // Without this, a config cached by an earlier test could be used instead of the one just
        // written.
        engine::Resources::ClearCache();
        h = std::make_unique<wmtest::Harness>();
        // The verifier comes first so the manager finds it when it wakes.
        h->LoadSceneText("Startup", R"({"objects": [
            {"name": "Reachability", "components": [{"type": "InternetReachabilityVerifier"}]},
            {"name": "InternetManager", "components": [{"type": "InternetManager"}]}]})");
        // Subscribed after loading, so announcements made while the scene loads are not in
        // changes.
        sub = InternetManager::OnNetworkChange.Subscribe([this](InternetManager*, bool on) { changes.push_back(on); });
    }
    void TearDown() override {
        // The callback holds this fixture, so it is cut off before the scene is torn down. The
        // content goes after the scene that used it, and the cache is cleared last so no later
        // test sees this config.
        sub.Cancel();
        h.reset();
        content.reset();
        engine::Resources::ClearCache();
    }
    // Steps frames (real time passes too: the check runs on a thread) until pred holds.
    template <class P>
    bool StepUntil(P pred, double seconds = 5) {
        // A steady clock keeps the deadline immune to changes of the system time; when it passes,
        // the caller gets false instead of a hang.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // Stepping before asking lets pred judge a fresh frame, and it means at least one
            // frame normally runs even if pred already holds.
            h->Step(1);
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Taken from the manager rather than the scene, so a non-null result also shows that the
    // manager found its verifier.
    engine::InternetReachabilityVerifier* Verifier() { return InternetManager::Instance()->verifier(); }
};

TEST_F(Connectivity, ARealConnectionIsVerifiedAndItsLossAnnounced) {
    Listener server;
    Start("127.0.0.1", server.port());
    ASSERT_TRUE(InternetManager::Instance());
    ASSERT_TRUE(Verifier());
    ASSERT_TRUE(StepUntil([&] { return InternetManager::Instance()->isNetVerified(); }));
    EXPECT_TRUE(InternetManager::Instance()->HasInternet());
    // Asserted because back() on an empty vector is undefined.
    ASSERT_FALSE(changes.empty());
    EXPECT_TRUE(changes.back());

    // With the listener closed, a later periodic check fails and the status has to fall to
    // Offline.
    server.Close();
    ASSERT_TRUE(StepUntil([&] { return !InternetManager::Instance()->isNetVerified(); }));
    EXPECT_EQ(Verifier()->status(), Status::Offline);
    EXPECT_FALSE(changes.back());

    // Raw status changes reach a subscriber of the facade.
    std::vector<Status> raw;
    auto rawSub = InternetManager::Instance()->SubscribeNetWorkEvent([&](Status s) { raw.push_back(s); });
    Listener again;
    // The new listener has its own port, so the verifier must be pointed at it before it can
    // recover.
    Verifier()->SetTarget("127.0.0.1", again.port());
    ASSERT_TRUE(StepUntil([&] { return InternetManager::Instance()->isNetVerified(); }));
    EXPECT_FALSE(raw.empty());
    EXPECT_EQ(raw.back(), Status::NetVerified);
    EXPECT_TRUE(changes.back());
}

TEST_F(Connectivity, AClosedPortIsNeverVerified) {
    // Takes a port number from a listener that is gone by the end of the block, leaving an address
    // where nothing answers.
    int port;
    {
        Listener gone;
        port = gone.port();
    }
    Start("127.0.0.1", port);
    ASSERT_TRUE(StepUntil([&] { return Verifier()->status() == Status::Offline; }));
    // Further frames after the first failure give retries a chance to flip the state wrongly.
    for (int i = 0; i < 20; ++i) h->Step(1);
    EXPECT_FALSE(InternetManager::Instance()->isNetVerified());
    // Announcements of being offline are allowed, and so is none at all; a single true would fail.
    for (bool c : changes) EXPECT_FALSE(c);
}

TEST_F(Connectivity, NoAddressConfiguredMeansNeverVerified) {
    // An empty host with port 0 still settles on Offline instead of staying undecided, and the log
    // gives the reason.
    Start("", 0);
    ASSERT_TRUE(StepUntil([&] { return Verifier()->status() == Status::Offline; }));
    EXPECT_TRUE(h->log().Contains("no address configured"));
    EXPECT_FALSE(InternetManager::Instance()->isNetVerified());
}

TEST(ConnectivityWithoutVerifier, IsPassiveAndSaysWhy) {
    wmtest::Harness h;
    h.LoadSceneText("Startup", R"({"objects": [{"name": "InternetManager", "components": [{"type": "InternetManager"}]}]})");
    h.Step(1);
    EXPECT_TRUE(h.log().ContainsError(
        "No Internet Reachability Verifier set up for the IRVExample and none can be found in the scene!"));
    EXPECT_FALSE(InternetManager::Instance()->isNetVerified());
    // Subscribing without a verifier is harmless but yields an inactive subscription.
    EXPECT_FALSE(InternetManager::Instance()->SubscribeNetWorkEvent([](Status) {}).active());
    // The answer depends on the machine running the test, so it is compared with the raw network
    // query rather than with a fixed value.
    EXPECT_EQ(InternetManager::Instance()->HasInternet(), engine::InternetReachabilityVerifier::AnyNetworkReachable());
}

}  // namespace
