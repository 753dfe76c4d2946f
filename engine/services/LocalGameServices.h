#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/services/Database.h"
#include "engine/services/GameServices.h"
#include "engine/services/Worker.h"

namespace engine {

// Game services kept on this machine: the local profile is the signed-in player, and
// leaderboards live in an SQLite file in the data folder (one row per board and player,
// the best — lowest — score kept). Profile pictures are PNG files beside it, drawn from
// the player's id unless the player chose one. All file work runs on a worker thread.
class LocalGameServices : public IGameServices {
public:
    // dbPath: the SQLite file; pictures go to a "profiles" folder beside it.
    explicit LocalGameServices(std::string dbPath);
    ~LocalGameServices() override;

    bool IsInitialised() const override { return signedIn_; }
    void Initialise(std::function<void(bool)> done = {}) override;
    void SignOut() override;
    void ReportScore(const std::string& board, int64_t value, std::function<void(bool)> done = {}) override;
    void LoadScores(const std::string& board,
                    std::function<void(const std::string&, std::vector<LeaderboardScore>)> done) override;
    void LoadLocalUserScore(const std::string& board,
                            std::function<void(const std::string&, std::optional<LeaderboardScore>)> done) override;
    UserProfile LocalUser() const override;
    void LoadUsers(const std::vector<std::string>& ids, std::function<void(std::vector<UserProfile>)> done) override;
    void ShowLeaderboardUI() override;
    void ShowNativeAlert(const std::string& title, const std::string& message) override;
    void Flush() override { worker_.WaitIdle(); }

    // The local player's own choices (kept in the database).
    void SetLocalDisplayName(const std::string& name);
    // Copies a PNG the player picked; false (and logged) when it is not a readable PNG.
    bool SetLocalPicture(const std::string& pngPath);

    // Other players' rows, for boards filled from elsewhere (imports, tests, benchmarks).
    struct SeedRow {
        std::string id, displayName;
        int64_t value;
    };
    void Seed(const std::string& board, const std::vector<SeedRow>& rows);

    const std::string& dbPath() const { return dbPath_; }
    // Raised on the main thread for every native alert (the UI may show it; it is logged anyway).
    static inline std::function<void(const std::string&, const std::string&)> onAlert;

private:
    struct Shared;
    void OpenOnWorker();
    std::string dbPath_;
    std::string pictureDir_;
    std::shared_ptr<Shared> shared_;  // the worker's state; outlives queued answers
    std::atomic<bool> signedIn_{false};
    Worker worker_{"game services"};
};

}  // namespace engine
