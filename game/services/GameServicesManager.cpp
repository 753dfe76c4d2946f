/*
 * Wraps the platform's game services and keeps a score table per leaderboard. LoadScore asks for
 * the scores, OnScoresLoaded merges them, and players not seen before go through LoadUser and
 * OnProfilesLoaded before the callback gets the sorted list. Pictures may arrive later and are
 * announced by an event. The replies share one awaited leaderboard name and one callback, so a new
 * LoadScore replaces those of the previous one.
 */
#include "game/services/GameServicesManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/FacadeHooks.h"
#include "game/core/PlayerPrefsKey.h"

namespace Assets::Scripts {

namespace {
engine::IGameServices& Platform() { return engine::GameServices::Get(); }

// The first-run initialiser reaches the facade through its hook.
const bool g_hooked = [] {
    FacadeHooks::initGameServices = [] { GameServicesManager::Instance().Init(); };
    return true;
}();
}  // namespace

// The index holds positions in entries, so entries must not be erased or reordered. The returned
// pointer is valid only until Ensure adds another player.
PlayerScore* GameServicesManager::ScoreTable::Find(const std::string& id) {
    auto it = index.find(id);
    return it == index.end() ? nullptr : &entries[it->second];
}

PlayerScore& GameServicesManager::ScoreTable::Ensure(const std::string& id) {
    if (PlayerScore* p = Find(id)) return *p;
    // The size before the push is the position the new entry will take.
    index.emplace(id, entries.size());
    entries.push_back(PlayerScore{});
    entries.back().id = id;
    return entries.back();
}

// Lowest score first, with ties in the order they were added. Sorting a copy keeps the positions
// in index correct.
std::vector<PlayerScore> GameServicesManager::ScoreTable::SortedByScore() const {
    std::vector<PlayerScore> out = entries;
    std::stable_sort(out.begin(), out.end(), [](const PlayerScore& a, const PlayerScore& b) { return a.score < b.score; });
    return out;
}

GameServicesManager::GameServicesManager() { Init(); }

bool GameServicesManager::IsInitialised() const { return Platform().IsInitialised(); }

void GameServicesManager::Init() {
    if (!Platform().IsInitialised()) Platform().Initialise();
}

// Returns false even when it has just started the sign-in, so the caller drops its request and
// must be called again later.
bool GameServicesManager::EnsureSignedIn() {
    if (Platform().IsInitialised()) return true;
    Platform().Initialise();
    return false;
}

std::string GameServicesManager::LeaderboardName(GameModeEnum mode) {
    switch (mode) {
        case GameModeEnum::Easy: return "ldb_easy";
        case GameModeEnum::Normal: return "ldb_normal";
        case GameModeEnum::Hard: return "ldb_hard";
        case GameModeEnum::Extreme: return "ldb_extreme";
        // Other modes have no leaderboard; ReportScore stops on the empty name.
        default: return "";
    }
}

void GameServicesManager::ReportScore(GameModeEnum gameMode, int score) {
    // The setting counts as off when absent. It is tested before the sign-in, so a disabled report
    // does not start one.
    if (engine::PlayerPrefs::GetInt(PlayerPrefsKey::IsOnPlayWithScore, 0) != 1) return;
    if (!EnsureSignedIn()) return;
    std::string board = LeaderboardName(gameMode);
    if (board.empty()) return;
    Platform().ReportScore(board, static_cast<int64_t>(score));
}

void GameServicesManager::LoadScore(const std::string& leaderboardName, ScoresCallback callback) {
    if (!EnsureSignedIn()) return;
    // Name and callback are stored before the request because the reply may arrive before
    // LoadScores returns.
    leaderboardIsWatting = leaderboardName;
    OnGetPlayerScoreSucces = std::move(callback);
    Platform().LoadScores(leaderboardName, [](const std::string& name, std::vector<engine::LeaderboardScore> scores) {
        Instance().OnScoresLoaded(name, scores);
    });
}

void GameServicesManager::OnScoresLoaded(const std::string& name, const std::vector<engine::LeaderboardScore>& scores) {
    // Creates the table even for an empty reply, which then ends without calling the callback.
    ScoreTable& table = DicPlayerScore[name];
    if (scores.empty()) return;
    std::vector<std::string> unknown;
    for (auto& s : scores) {
        // Must come before Ensure, which adds the player and would make everyone look known.
        if (!table.Find(s.userId)) unknown.push_back(s.userId);
        PlayerScore& e = table.Ensure(s.userId);
        e.score = s.value;
        e.rank = s.rank;
    }
    // If A is known and B is new, only B's profile is requested, and the callback waits for it so
    // that the list has names. Once both are in the table, the next load answers directly.
    if (!unknown.empty()) {
        LoadUser(unknown);
        return;
    }
    if (OnGetPlayerScoreSucces) OnGetPlayerScoreSucces(name, table.SortedByScore());
}

void GameServicesManager::LoadUser(const std::vector<std::string>& userIds) {
    if (!EnsureSignedIn()) return;
    Platform().LoadUsers(userIds, [](std::vector<engine::UserProfile> profiles) { Instance().OnProfilesLoaded(profiles); });
}

void GameServicesManager::OnProfilesLoaded(const std::vector<engine::UserProfile>& profiles) {
    if (profiles.empty()) {
        Platform().ShowNativeAlert("userProfiles Load Failed", "fail roi");
        return;
    }
    // A profile reply carries no leaderboard name, so it goes to the table of the latest
    // LoadScore.
    ScoreTable& table = DicPlayerScore[leaderboardIsWatting];
    for (auto& p : profiles) {
        WatchPicture(p);
        PlayerScore& e = table.Ensure(p.id);
        e.displayName = p.displayName;
        e.id = p.id;
        e.image = p.picture;
    }
    if (OnGetPlayerScoreSucces) OnGetPlayerScoreSucces(leaderboardIsWatting, table.SortedByScore());
}

// Once a frame until the picture has arrived; then the entry is told about it.
void GameServicesManager::WatchPicture(const engine::UserProfile& profile) {
    struct Watch {
        std::string id;
        std::shared_ptr<engine::ProfilePicture> picture;
        void operator()() const {
            GameServicesManager& m = Instance();
            if (!picture || picture->empty()) {
                // Posts a copy of the watch, which carries its own id and a shared hold on the
                // picture into the next run.
                engine::MainThread::Post(*this);
                return;
            }
            // The entry is looked up by id only now, because a pointer kept across frames could
            // dangle once the table grows. If the awaited leaderboard lacks this player, the watch
            // ends silently.
            auto it = DicPlayerScore.find(m.leaderboardIsWatting);
            if (it == DicPlayerScore.end()) return;
            PlayerScore* e = it->second.Find(id);
            if (!e) return;
            e->image = picture;
            LoadImagesProfileSuccess.Invoke(&m, *e);
        }
    };
    if (!profile.picture || profile.picture->path.empty()) return;  // no picture will ever come
    engine::MainThread::Post(Watch{profile.id, profile.picture});
}

void GameServicesManager::LoadLocalUserScore(const std::string& leaderboardName, LocalScoreCallback callback) {
    if (!EnsureSignedIn()) return;
    OnGetLocalScoreSucces = std::move(callback);
    Platform().LoadLocalUserScore(leaderboardName,
                                  [](const std::string& name, std::optional<engine::LeaderboardScore> mine) {
                                      GameServicesManager& m = Instance();
                                      engine::UserProfile me = Platform().LocalUser();
                                      PlayerScore ps;
                                      ps.displayName = me.displayName;
                                      ps.image = me.picture;
                                      ps.id = me.id;
                                      // A player without a score on this leaderboard is still
                                      // reported, with rank 999 and score 0.
                                      ps.rank = mine ? mine->rank : 999;
                                      ps.score = mine ? mine->value : 0;
                                      if (m.OnGetLocalScoreSucces) m.OnGetLocalScoreSucces(name, ps);
                                  });
}

void GameServicesManager::SignOut() {
    if (Platform().IsInitialised())
        Platform().SignOut();
    else
        Platform().Initialise();
}

// When not signed in, this call only starts the sign-in; the leaderboard needs another call.
void GameServicesManager::ShowLeaderboardUI() {
    if (Platform().IsInitialised())
        Platform().ShowLeaderboardUI();
    else
        Platform().Initialise();
}

}  // namespace Assets::Scripts
