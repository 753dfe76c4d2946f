/*
 * Readiness is looked up in a table behind a replaceable provider, which Get builds when none is
 * set.
 */
#include "engine/services/RewardedAds.h"

#include "engine/assets/Resources.h"
#include "engine/core/Fields.h"

namespace engine {

void RewardedPlacements::Describe(Fields& f) {
    f.Field("ready", ready);
    f.Field("defaultReady", defaultReady);
}

bool LocalRewardedAds::IsReady(const std::string& placement, int) const {
    // A placement missing from the table gets defaultReady; find leaves the table unchanged, where
    // operator[] would insert an entry.
    auto it = table_.ready.find(placement);
    return it == table_.ready.end() ? table_.defaultReady : it->second;
}

namespace {
std::unique_ptr<IRewardedAds>& Provider() {
    static std::unique_ptr<IRewardedAds> p;
    return p;
}
}  // namespace

IRewardedAds& RewardedAds::Get() {
    auto& p = Provider();
    if (!p) {
        RewardedPlacements table;
        if (auto t = Resources::Load<RewardedPlacements>("RewardedPlacements")) table = *t;
        p = std::make_unique<LocalRewardedAds>(table);
    }
    return *p;
}

// The old provider is destroyed here, so references obtained earlier from Get must not be used
// afterwards.
void RewardedAds::SetProvider(std::unique_ptr<IRewardedAds> provider) { Provider() = std::move(provider); }

}  // namespace engine
