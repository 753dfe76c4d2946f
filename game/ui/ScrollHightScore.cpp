/*
 * Loads one leaderboard at a time from the game services and feeds it to a recycling list, row by
 * row. A tab or OnEnable sets the wanted board, LoadHightScore requests its entries and the
 * player's own score, and the callbacks fill the list and the local panel. Rows are looked up by
 * rank, not by position. When the network returns, the wanted board is loaded if the list does not
 * already hold it.
 */
#include "game/ui/ScrollHightScore.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/services/GameServicesManager.h"
#include "game/services/InternetManager.h"
#include "game/ui/HightScoreItem.h"

WM_REGISTER_COMPONENT(Assets::Scripts::ScrollHightScore, "ScrollHightScore");

namespace Assets::Scripts {

namespace {
// Two separate questions to InternetManager: Verified picks what OnEnable shows, Online decides
// whether a request is sent. Both are false when there is no manager.
bool Verified() { return InternetManager::Instance() && InternetManager::Instance()->isNetVerified(); }
bool Online() { return InternetManager::Instance() && InternetManager::Instance()->HasInternet(); }
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void ScrollHightScore::Awake() {
    if (WifiConnect) WifiConnect->SetActive(false);
    // The list calls back here for each row it binds, so the provider is set in Awake, before any
    // scores are requested.
    if (scrollHightScore)
        scrollHightScore->bindRow = [this](engine::GameObject* row, int index) { BindRow(row, index); };
}

void ScrollHightScore::OnEnable() {
    Show(localPanel.Get(), false);
    netSub_ = InternetManager::OnNetworkChange.Subscribe(
        [this](InternetManager*, bool on) { OnNetworkChange(on); });
    // A picture can arrive after its score. Only the player's own entry matters here, and PlayerId
    // stays empty until that entry has loaded or the field has been set.
    pictureSub_ = GameServicesManager::LoadImagesProfileSuccess.Subscribe(
        [this](GameServicesManager*, const PlayerScore& loaded) {
            if (!PlayerId.empty() && loaded.id == PlayerId) ShowLocal(loaded);
        });
    if (Verified()) {
        Show(WifiConnect.Get(), false);
        Show(LoadingObject.Get(), true);
        // Every time the panel is enabled it goes back to the easy board.
        wanted_ = "ldb_easy";
        LoadHightScore(wanted_);
    } else {
        wanted_ = "ldb_easy";
        Show(WifiConnect.Get(), true);
        Show(LoadingObject.Get(), false);
    }
}

void ScrollHightScore::OnDisable() {
    netSub_.Cancel();
    pictureSub_.Cancel();
}

void ScrollHightScore::OnNetworkChange(bool hasInternet) {
    if (hasInternet) {
        // Compares the board held with the board chosen, so a short connection drop does not
        // reload a list that is already shown.
        Show(WifiConnect.Get(), false);
        // Back online with the chosen board not shown yet: load it, as the player waits for it.
        if (loaded_ != wanted_) {
            Show(LoadingObject.Get(), true);
            LoadHightScore(wanted_);
        }
    } else {
        Show(WifiConnect.Get(), true);
        Show(LoadingObject.Get(), false);
    }
}

void ScrollHightScore::OnTab(bool isOn, const char* board) {
    // A toggle also reports being switched off; only the tab switched on picks a board.
    if (!isOn) return;
    // Recorded before the request, which does nothing offline, so that OnNetworkChange can load
    // this board once the connection is back.
    wanted_ = board;
    LoadHightScore(board);
    Show(LoadingObject.Get(), true);
    if (scrollHightScore) scrollHightScore->gameObject()->SetActive(false);
}

void ScrollHightScore::OnToggleEasyChanged(bool isOn) { OnTab(isOn, "ldb_easy"); }
void ScrollHightScore::OnToggleNormalChanged(bool isOn) { OnTab(isOn, "ldb_normal"); }
void ScrollHightScore::OnToggleHardChanged(bool isOn) { OnTab(isOn, "ldb_hard"); }
void ScrollHightScore::OnToggleExtremeChanged(bool isOn) { OnTab(isOn, "ldb_extreme"); }

// Returns without a request when offline, leaving board_ at the last board actually requested.
void ScrollHightScore::LoadHightScore(const std::string& leaderBroadName) {
    if (!Online()) return;
    board_ = leaderBroadName;
    // The answers may come after this component is destroyed. The Ref then tests false and the
    // callback is dropped, where a captured this would dangle.
    engine::Ref<ScrollHightScore> self = this;
    auto& gs = GameServicesManager::Instance();
    gs.LoadScore(leaderBroadName, [self](const std::string& name, const std::vector<PlayerScore>& list) {
        if (self) self->OnEntriesLoaded(name, list);
    });
    gs.LoadLocalUserScore(leaderBroadName, [self](const std::string& name, const PlayerScore& entry) {
        if (self) self->OnLocalScoreLoaded(name, entry);
    });
}

void ScrollHightScore::OnEntriesLoaded(const std::string& name, const std::vector<PlayerScore>& list) {
    loaded_ = name;
    Show(LoadingObject.Get(), false);
    LstPlayerscore = list;
    byRank_.clear();
    byRank_.reserve(LstPlayerscore.size());
    // Maps rank to position. emplace keeps the first entry of a shared rank: ranks 1, 2, 2, 4 give
    // 1 to 0, 2 to 1 and 4 to 3, so rank 3 has no entry and its row is left out.
    for (size_t i = 0; i < LstPlayerscore.size(); ++i) byRank_.emplace(LstPlayerscore[i].rank, i);
    if (!scrollHightScore) return;
    // OnTab hid the list while loading; an empty board leaves it hidden.
    if (!LstPlayerscore.empty()) scrollHightScore->gameObject()->SetActive(true);
    // A new list starts at its top.
    scrollHightScore->SetCount(static_cast<int>(LstPlayerscore.size()));
    scrollHightScore->ScrollToIndex(0);
    scrollHightScore->Refresh();
}

// The pointer leads into LstPlayerscore and is valid only until the next board replaces that
// vector.
const PlayerScore* ScrollHightScore::EntryOfRank(int64_t rank) const {
    auto it = byRank_.find(rank);
    return it == byRank_.end() ? nullptr : &LstPlayerscore[it->second];
}

// List index 0 asks for rank 1. Rows are reused, so one without an entry must be cleared or it
// would still show the player it held before.
bool ScrollHightScore::BindRow(engine::GameObject* row, int index) {
    auto* item = row ? row->GetComponent<HightScoreItem>() : nullptr;
    if (!item) return false;
    const PlayerScore* entry =
        index >= 0 && index < static_cast<int>(LstPlayerscore.size()) ? EntryOfRank(index + 1) : nullptr;
    if (!entry) {
        // A missing rank leaves its row out.
        item->Clear();
        return false;
    }
    item->InitData(*entry);
    item->isSetup = true;
    return true;
}

int ScrollHightScore::RowObjects() const { return scrollHightScore ? scrollHightScore->RowObjects() : 0; }

// A viewport 640 high with rows of 100 and spacing 10 gives 640 / 110 = 5.8, so 5 whole rows. The
// result is at least 1, also when the viewport is missing or the row height is not positive.
int ScrollHightScore::VisibleRows() const {
    engine::RecyclingList* list = scrollHightScore.Get();
    engine::ScrollRect* scroll = list ? list->GetComponent<engine::ScrollRect>() : nullptr;
    engine::RectTransform* view = scroll ? scroll->ViewportRect() : nullptr;
    if (!view || list->rowHeight <= 0) return 1;
    return std::max(1, static_cast<int>(view->LocalRect().height / (list->rowHeight + list->spacing)));
}

// Rounds to the nearest row. With top padding 10 and a stride of 100, offset 160 gives 1.5 + 0.5 =
// 2, while offset 155 gives 1.95 and so index 1.
int ScrollHightScore::TopIndex() const {
    engine::RecyclingList* list = scrollHightScore.Get();
    engine::ScrollRect* scroll = list ? list->GetComponent<engine::ScrollRect>() : nullptr;
    if (!scroll) return 0;
    const float stride = list->rowHeight + list->spacing;
    return stride > 0
               ? static_cast<int>(std::floor((scroll->scrollOffset().y - list->paddingTop) / stride + 0.5f))
               : 0;
}

void ScrollHightScore::ScrollToIndex(int index) {
    if (!scrollHightScore) return;
    // The last allowed top index still fills the view: with 20 entries and 5 visible rows it is
    // 15, so a request for 18 stops there. A list shorter than the view stays at 0.
    const int last = std::max(0, static_cast<int>(LstPlayerscore.size()) - VisibleRows());
    scrollHightScore->ScrollToIndex(std::clamp(index, 0, last));
}

// Slots count from the current top row: with TopIndex 3, slot 2 is index 5 and needs an entry of
// rank 6. A row object that exists but is inactive counts as not shown.
engine::GameObject* ScrollHightScore::ShownRow(int slot) const {
    if (!scrollHightScore) return nullptr;
    const int index = TopIndex() + slot;
    if (index >= static_cast<int>(LstPlayerscore.size()) || !EntryOfRank(index + 1)) return nullptr;
    engine::GameObject* row = scrollHightScore->RowAt(index);
    return row && row->activeInHierarchy() ? row : nullptr;
}

void ScrollHightScore::OnLocalScoreLoaded(const std::string&, const PlayerScore& entry) {
    // Stored so that the picture event subscribed in OnEnable can recognise this player.
    PlayerId = entry.id;
    Show(localPanel.Get(), true);
    ShowLocal(entry);
    if (imgLocalUser) imgLocalUser->color = engine::Color(1, 1, 1, 1);
}

// Shared by the first load and by a picture that arrives later, so it rewrites every part of the
// panel from the given entry.
void ScrollHightScore::ShowLocal(const PlayerScore& entry) {
    if (rankLocalUser) rankLocalUser->SetText(std::to_string(entry.rank));
    localPicture = entry.image;
    HightScoreItem::ShowPicture(imgLocalUser.Get(), entry.image);
    if (nameLocalUser) nameLocalUser->SetText(entry.displayName);
    if (timeLocalUser) timeLocalUser->SetText(HightScoreItem::TimeText(entry.score));
}

void ScrollHightScore::Describe(engine::Fields& f) {
    f.Field("scrollHightScore", scrollHightScore);
    f.Field("rankLocalUser", rankLocalUser);
    f.Field("nameLocalUser", nameLocalUser);
    f.Field("timeLocalUser", timeLocalUser);
    f.Field("imgLocalUser", imgLocalUser);
    f.Field("localPanel", localPanel);
    f.Field("LoadingObject", LoadingObject);
    f.Field("WifiConnect", WifiConnect);
    f.Field("PlayerId", PlayerId);
    f.Operation("LoadHightScore", [this](std::string name) { LoadHightScore(name); });
    f.Operation("ScrollToIndex", [this](int i) { ScrollToIndex(i); });
    f.Operation("OnToggleEasyChanged", [this](bool on) { OnToggleEasyChanged(on); });
    f.Operation("OnToggleNormalChanged", [this](bool on) { OnToggleNormalChanged(on); });
    f.Operation("OnToggleHardChanged", [this](bool on) { OnToggleHardChanged(on); });
    f.Operation("OnToggleExtremeChanged", [this](bool on) { OnToggleExtremeChanged(on); });
}

}  // namespace Assets::Scripts
