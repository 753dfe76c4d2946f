#include "game/ui/ScrollHightScore.h"

#include <algorithm>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/GameServicesManager.h"
#include "game/services/InternetManager.h"
#include "game/ui/HightScoreItem.h"

WM_REGISTER_COMPONENT(Assets::Scripts::ScrollHightScore, "ScrollHightScore");

namespace Assets::Scripts {

namespace {
bool Verified() { return InternetManager::Instance() && InternetManager::Instance()->isNetVerified(); }
bool Online() { return InternetManager::Instance() && InternetManager::Instance()->HasInternet(); }
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void ScrollHightScore::Awake() {
    if (WifiConnect) WifiConnect->SetActive(false);
}

void ScrollHightScore::OnEnable() {
    netSub_ = InternetManager::OnNetworkChange.Subscribe([this](InternetManager*, bool on) { OnNetworkChange(on); });
    pictureSub_ = GameServicesManager::LoadImagesProfileSuccess.Subscribe(
        [this](GameServicesManager*, const PlayerScore& loaded) {
            if (!PlayerId.empty() && loaded.id == PlayerId) ShowLocal(loaded);
        });
    if (Verified()) {
        Show(WifiConnect.Get(), false);
        Show(LoadingObject.Get(), true);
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
    if (!isOn) return;
    wanted_ = board;
    LoadHightScore(board);
    Show(LoadingObject.Get(), true);
    if (scrollHightScore) scrollHightScore->gameObject()->SetActive(false);
}

void ScrollHightScore::OnToggleEasyChanged(bool isOn) { OnTab(isOn, "ldb_easy"); }
void ScrollHightScore::OnToggleNormalChanged(bool isOn) { OnTab(isOn, "ldb_normal"); }
void ScrollHightScore::OnToggleHardChanged(bool isOn) { OnTab(isOn, "ldb_hard"); }
void ScrollHightScore::OnToggleExtremeChanged(bool isOn) { OnTab(isOn, "ldb_extreme"); }

void ScrollHightScore::LoadHightScore(const std::string& leaderBroadName) {
    if (!Online()) return;
    board_ = leaderBroadName;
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
    for (size_t i = 0; i < LstPlayerscore.size(); ++i) byRank_.emplace(LstPlayerscore[i].rank, i);
    if (!LstPlayerscore.empty() && scrollHightScore) scrollHightScore->gameObject()->SetActive(true);
    // A new list starts at its top.
    firstIndex = 0;
    BindRows();
}

const PlayerScore* ScrollHightScore::EntryOfRank(int64_t rank) const {
    auto it = byRank_.find(rank);
    return it == byRank_.end() ? nullptr : &LstPlayerscore[it->second];
}

engine::GameObject* ScrollHightScore::Slot(int slot) {
    while (static_cast<int>(rows_.size()) <= slot) {
        engine::GameObject* parent = scrollHightScore ? scrollHightScore->gameObject() : gameObject();
        engine::GameObject* row = rowTemplate ? engine::Instantiate(rowTemplate.Get(), parent)
                                              : engine::Instantiate("HightScoreItem", parent);
        if (!row) return nullptr;
        if (auto* rt = row->GetComponent<engine::RectTransform>()) {
            rt->anchorMin = {0, 1};
            rt->anchorMax = {1, 1};
            rt->pivot = {0.5f, 1};
            rt->anchoredPosition = {0, -rowHeight * static_cast<float>(rows_.size())};
            rt->sizeDelta = {0, rowHeight - 8};
        }
        rows_.emplace_back(row);
    }
    return rows_[static_cast<size_t>(slot)].Get();
}

engine::GameObject* ScrollHightScore::RowForIndex(int index) {
    if (index < 0 || index >= static_cast<int>(LstPlayerscore.size())) return nullptr;
    const int slot = index - firstIndex;
    if (slot < 0 || slot >= visibleRows) return nullptr;
    engine::GameObject* row = Slot(slot);
    if (!row) return nullptr;
    const PlayerScore* entry = EntryOfRank(index + 1);
    // A missing rank leaves its row out.
    row->SetActive(entry != nullptr);
    if (!entry) return nullptr;
    if (auto* item = row->GetComponent<HightScoreItem>()) {
        item->InitData(*entry);
        item->isSetup = true;
    }
    return row;
}

void ScrollHightScore::BindRows() {
    const int count = static_cast<int>(LstPlayerscore.size());
    for (int slot = 0; slot < visibleRows; ++slot) {
        if (firstIndex + slot < count) {
            RowForIndex(firstIndex + slot);
        } else if (slot < static_cast<int>(rows_.size()) && rows_[static_cast<size_t>(slot)]) {
            rows_[static_cast<size_t>(slot)]->SetActive(false);
        }
    }
}

bool ScrollHightScore::ScrollBy(int rowsToMove) {
    const int count = static_cast<int>(LstPlayerscore.size());
    const int last = std::max(0, count - visibleRows);
    const int next = std::clamp(firstIndex + rowsToMove, 0, last);
    if (next == firstIndex) return false;
    firstIndex = next;
    BindRows();
    return true;
}

void ScrollHightScore::Update() {
    if (LstPlayerscore.empty()) return;
    if (engine::Input::GetKeyDown("PageDown")) ScrollBy(visibleRows);
    else if (engine::Input::GetKeyDown("PageUp")) ScrollBy(-visibleRows);
    else if (engine::Input::GetKeyDown("GamepadRightShoulder")) ScrollBy(visibleRows);
    else if (engine::Input::GetKeyDown("GamepadLeftShoulder")) ScrollBy(-visibleRows);
}

engine::GameObject* ScrollHightScore::ShownRow(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(rows_.size())) return nullptr;
    engine::GameObject* row = rows_[static_cast<size_t>(slot)].Get();
    return row && row->activeSelf() ? row : nullptr;
}

void ScrollHightScore::OnLocalScoreLoaded(const std::string&, const PlayerScore& entry) {
    PlayerId = entry.id;
    ShowLocal(entry);
    if (imgLocalUser) imgLocalUser->color = engine::Color(1, 1, 1, 1);
}

void ScrollHightScore::ShowLocal(const PlayerScore& entry) {
    if (rankLocalUser) rankLocalUser->SetText(std::to_string(entry.rank));
    localPicture = entry.image;
    if (nameLocalUser) nameLocalUser->SetText(entry.displayName);
    if (timeLocalUser) timeLocalUser->SetText(HightScoreItem::TimeText(entry.score));
}

void ScrollHightScore::Describe(engine::Fields& f) {
    f.Field("scrollHightScore", scrollHightScore);
    f.Field("rowTemplate", rowTemplate);
    f.Field("rowHeight", rowHeight);
    f.Field("visibleRows", visibleRows);
    f.Field("firstIndex", firstIndex);
    f.Field("rankLocalUser", rankLocalUser);
    f.Field("nameLocalUser", nameLocalUser);
    f.Field("timeLocalUser", timeLocalUser);
    f.Field("imgLocalUser", imgLocalUser);
    f.Field("LoadingObject", LoadingObject);
    f.Field("WifiConnect", WifiConnect);
    f.Field("PlayerId", PlayerId);
    f.Operation("LoadHightScore", [this](std::string name) { LoadHightScore(name); });
    f.Operation("ScrollBy", [this](int rows) { ScrollBy(rows); });
    f.Operation("PageDown", [this] { ScrollBy(visibleRows); });
    f.Operation("PageUp", [this] { ScrollBy(-visibleRows); });
    f.Operation("OnToggleEasyChanged", [this](bool on) { OnToggleEasyChanged(on); });
    f.Operation("OnToggleNormalChanged", [this](bool on) { OnToggleNormalChanged(on); });
    f.Operation("OnToggleHardChanged", [this](bool on) { OnToggleHardChanged(on); });
    f.Operation("OnToggleExtremeChanged", [this](bool on) { OnToggleExtremeChanged(on); });
}

}  // namespace Assets::Scripts
