#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/services/GameServices.h"
#include "game/core/GameModeEnum.h"
#include "game/core/Singleton.h"
#include "game/services/PlayerScore.h"

namespace Assets::Scripts {

// The game's side of the game services: sign-in, reporting a won run's play time to its
// mode's leaderboard, and loading boards with names and pictures (cached for the run).
class GameServicesManager : public Singleton<GameServicesManager> {
public:
    using ScoresCallback = std::function<void(const std::string&, const std::vector<PlayerScore>&)>;
    using LocalScoreCallback = std::function<void(const std::string&, const PlayerScore&)>;

    // One board's entries in the order they were first seen; the index finds them by player id.
    struct ScoreTable {
        std::vector<PlayerScore> entries;
        std::unordered_map<std::string, size_t> index;
        PlayerScore* Find(const std::string& id);
        PlayerScore& Ensure(const std::string& id);
        std::vector<PlayerScore> SortedByScore() const;
    };

    static inline std::unordered_map<std::string, ScoreTable> DicPlayerScore;
    static inline engine::Event<GameServicesManager*, const PlayerScore&> LoadImagesProfileSuccess;

    ScoresCallback OnGetPlayerScoreSucces;
    LocalScoreCallback OnGetLocalScoreSucces;
    std::string leaderboardIsWatting;

    void Init();
    void ReportScore(GameModeEnum gameMode, int score);
    void LoadScore(const std::string& leaderboardName, ScoresCallback callback);
    void LoadLocalUserScore(const std::string& leaderboardName, LocalScoreCallback callback);
    void LoadUser(const std::vector<std::string>& userIds);
    void SignOut();
    void ShowLeaderboardUI();
    bool IsInitialised() const;

    // "ldb_easy" … "ldb_extreme"; empty for Practice and any other value.
    static std::string LeaderboardName(GameModeEnum mode);

private:
    friend class Singleton<GameServicesManager>;
    GameServicesManager();
    bool EnsureSignedIn();
    void OnScoresLoaded(const std::string& name, const std::vector<engine::LeaderboardScore>& scores);
    void OnProfilesLoaded(const std::vector<engine::UserProfile>& profiles);
    void WatchPicture(const engine::UserProfile& profile);
};

}  // namespace Assets::Scripts
