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
class RawImage;
class RecyclingList;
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
    // The recycling list of rows: only the rows in sight exist, rebound as it scrolls.
    engine::Ref<engine::RecyclingList> scrollHightScore;

    std::vector<PlayerScore> LstPlayerscore;
    engine::Ref<engine::Text> rankLocalUser, nameLocalUser, timeLocalUser;
    engine::Ref<engine::RawImage> imgLocalUser;
    engine::Ref<engine::GameObject> localPanel;  // hidden until the own entry has arrived
    engine::Ref<engine::GameObject> LoadingObject, WifiConnect;
    std::string PlayerId;

    void LoadHightScore(const std::string& leaderBroadName);
    void OnToggleEasyChanged(bool isOn);
    void OnToggleNormalChanged(bool isOn);
    void OnToggleHardChanged(bool isOn);
    void OnToggleExtremeChanged(bool isOn);

    // The row provider: fills the row for list index i with the entry of rank i + 1;
    // false (the row left empty) when the board has no such rank.
    bool BindRow(engine::GameObject* row, int index);
    // Scrolls so that a list index is at the top.
    void ScrollToIndex(int index);
    // Rows whole in view.
    int VisibleRows() const;
    int TopIndex() const;
    // The entry of a rank, nullptr when the board has none.
    const PlayerScore* EntryOfRank(int64_t rank) const;
    // Row objects made so far (the list's whole cost, whatever the board's size).
    int RowObjects() const;
    // The row object in view at a slot (0 = the top row in sight), nullptr when that
    // slot shows no entry.
    engine::GameObject* ShownRow(int slot) const;
    const std::string& board() const { return board_; }
    std::shared_ptr<engine::ProfilePicture> localPicture;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Describe(engine::Fields& f) override;

  private:
    void OnTab(bool isOn, const char* board);
    void OnNetworkChange(bool hasInternet);
    void OnEntriesLoaded(const std::string& name, const std::vector<PlayerScore>& list);
    void OnLocalScoreLoaded(const std::string& name, const PlayerScore& entry);
    void ShowLocal(const PlayerScore& entry);

    engine::Subscription netSub_, pictureSub_;
    std::unordered_map<int64_t, size_t> byRank_;
    std::string board_;
    std::string wanted_ = "ldb_easy";  // the board of the tab shown
    std::string loaded_;               // the board whose entries the list holds
    bool subscribed_ = false;
};

}  // namespace Assets::Scripts
