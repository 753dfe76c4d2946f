#pragma once
#include <map>
#include <memory>
#include <string>

namespace engine {

class Fields;

// The advertising service, asked one thing only: is a rewarded advert ready for this
// placement on this advert network. No advert is ever shown by this game.
class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual bool IsReady(const std::string& placement, int network) const = 0;
};

// Which placements count as ready (content/config/RewardedPlacements.json):
// {"type": "RewardedPlacements", "ready": {"getlifepoint": true, ...}, "defaultReady": true}.
struct RewardedPlacements {
    static constexpr const char* kAssetType = "RewardedPlacements";
    std::map<std::string, bool> ready;
    bool defaultReady = true;
    void Describe(Fields& f);
};

// Answers from the placements table; the same answer on every network.
class LocalRewardedAds : public IRewardedAds {
public:
    explicit LocalRewardedAds(RewardedPlacements table) : table_(std::move(table)) {}
    bool IsReady(const std::string& placement, int network) const override;
    void SetReady(const std::string& placement, bool ready) { table_.ready[placement] = ready; }

private:
    RewardedPlacements table_;
};

class RewardedAds {
public:
    // The provider; the local one (from the placements asset) is made on first use.
    static IRewardedAds& Get();
    static void SetProvider(std::unique_ptr<IRewardedAds> provider);  // null: back to the local one
};

}  // namespace engine
