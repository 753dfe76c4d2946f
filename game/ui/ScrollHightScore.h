#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/PlayerScore.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Assets::Scripts {

class GameServicesManager;
class InternetManager;

// The leaderboard panel of the high-score popup: one board per mode tab, rows by
// rank, the local player's own panel, and a notice when there is no connection.
class ScrollHightScore : public engine::Component {
public:
    // Where the rows go: a vertical list, row i at i row heights below the top.
    engine::Ref<engine::RectTransform> scrollHightScore;
    // The row template; empty: the "HightScoreItem" prefab.
    engine::Ref<engine::GameObject> rowTemplate;
    float rowHeight = 96;
    int visibleRows = 8;  // rows in view; only these exist, rebound as the list scrolls
    int firstIndex = 0;   // list index shown in the top row

    std::vector<PlayerScore> LstPlayerscore;
    engine::Ref<engine::Text> rankLocalUser, nameLocalUser, timeLocalUser;
    engine::Ref<engine::Image> imgLocalUser;
    engine::Ref<engine::GameObject> LoadingObject, WifiConnect;
    std::string PlayerId;

    void LoadHightScore(const std::string& leaderBroadName);
    void OnToggleEasyChanged(bool isOn);
    void OnToggleNormalChanged(bool isOn);
    void OnToggleHardChanged(bool isOn);
    void OnToggleExtremeChanged(bool isOn);

    // The row for list index i: bound to the entry of rank i + 1; nullptr when there is
    // none or the index is out of view.
    engine::GameObject* RowForIndex(int index);
    // Scrolls by whole rows (clamped to the list); returns whether it moved.
    bool ScrollBy(int rows);
    // The entry of a rank, nullptr when the board has none.
    const PlayerScore* EntryOfRank(int64_t rank) const;
    // Row objects made so far (the list's whole cost, whatever the board's size).
    int RowObjects() const { return static_cast<int>(rows_.size()); }
    // The row object in view at a slot (0 = top), nullptr when none.
    engine::GameObject* ShownRow(int slot) const;
    const std::string& board() const { return board_; }
    std::shared_ptr<engine::ProfilePicture> localPicture;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

private:
    void OnTab(bool isOn, const char* board);
    void OnNetworkChange(bool hasInternet);
    void OnEntriesLoaded(const std::string& name, const std::vector<PlayerScore>& list);
    void OnLocalScoreLoaded(const std::string& name, const PlayerScore& entry);
    void ShowLocal(const PlayerScore& entry);
    void BindRows();
    engine::GameObject* Slot(int slot);
    engine::Subscription netSub_, pictureSub_;
    std::unordered_map<int64_t, size_t> byRank_;
    std::vector<engine::Ref<engine::GameObject>> rows_;
    std::string board_;
    std::string wanted_ = "ldb_easy";  // the board of the tab shown
    std::string loaded_;               // the board whose entries the list holds
    bool subscribed_ = false;
};

}  // namespace Assets::Scripts
