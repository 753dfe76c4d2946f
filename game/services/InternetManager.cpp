/*
 * Answers whether the device is online, using a reachability verifier looked up on Awake, and
 * forwards that verifier's status changes to the static OnNetworkChange event while the component
 * is enabled. Awake has to run before OnEnable, since without a found verifier there is nothing to
 * subscribe to. HasInternet still gives an answer then, through the basic network check.
 */
#include "game/services/InternetManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace Assets::Scripts {

void InternetManager::Describe(engine::Fields& f) {
    f.Operation("isNetVerified", [this] { return isNetVerified(); });
    f.Operation("HasInternet", [this] { return HasInternet(); });
}

void InternetManager::Awake() {
    SingletonPersistent<InternetManager>::Awake();
    FindVerifier();
}

void InternetManager::FindVerifier() {
    if (verifier_) return;
    verifier_.Reset(engine::InternetReachabilityVerifier::Find());
    if (!verifier_)
        engine::Debug::LogError(
            "No Internet Reachability Verifier set up for the IRVExample and none can be found in the scene!");
}

void InternetManager::OnEnable() {
    if (!verifier_) return;
    // Listeners get the verified flag, not the status, so two changes in a row can deliver the
    // same value.
    statusSub_ = verifier_->statusChanged.Subscribe([this](Status) { OnNetworkChange.Invoke(this, isNetVerified()); });
}

void InternetManager::OnDisable() { statusSub_.Cancel(); }

bool InternetManager::isNetVerified() const { return verifier_ && verifier_->IsVerified(); }

bool InternetManager::HasInternet() const {
    if (isNetVerified()) return true;
    try {
        return engine::InternetReachabilityVerifier::AnyNetworkReachable();
    } catch (...) {
        // A check that throws counts as offline.
        return false;
    }
}

engine::Subscription InternetManager::SubscribeNetWorkEvent(std::function<void(Status)> callback) {
    if (!verifier_) return {};
    return verifier_->statusChanged.Subscribe(std::move(callback));
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::InternetManager, "InternetManager");
