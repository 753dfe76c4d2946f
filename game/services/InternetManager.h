#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/services/Reachability.h"
#include "game/core/SingletonPersistent.h"

namespace Assets::Scripts {

// Whether the device is online: the scene's reachability verifier when there is one,
// else the basic "some network is up" flag. Raises OnNetworkChange on every change.
class InternetManager : public SingletonPersistent<InternetManager> {
public:
    using Status = engine::InternetReachabilityVerifier::Status;

    static inline engine::Event<InternetManager*, bool> OnNetworkChange;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Describe(engine::Fields& f) override;

    bool isNetVerified() const;
    bool HasInternet() const;
    // The verifier's raw status changes; nothing when there is no verifier.
    engine::Subscription SubscribeNetWorkEvent(std::function<void(Status)> callback);
    void UnSubscribeNetWorkEvent(engine::Subscription& subscription) { subscription.Cancel(); }

    engine::InternetReachabilityVerifier* verifier() const { return verifier_.Get(); }

private:
    void FindVerifier();
    engine::Ref<engine::InternetReachabilityVerifier> verifier_;
    engine::Subscription statusSub_;
};

}  // namespace Assets::Scripts
