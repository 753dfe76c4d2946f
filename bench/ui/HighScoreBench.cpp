// A board of 10,000 entries opened in the high-score popup until its first page is
// bound, against a raw SQLite query of the same rows from the same file, in one run.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/Reachability.h"
#include "game/services/GameServicesManager.h"
#include "game/services/InternetManager.h"
#include "game/ui/ScrollHightScore.h"

namespace {

using Assets::Scripts::GameServicesManager;
using Assets::Scripts::InternetManager;
using Assets::Scripts::ScrollHightScore;

// LoadFirstPage waits for exactly this many entries, so the seeded rows and the check for a
// finished load must both use it.
constexpr int kEntries = 10000;

// Construction seeds the score file, gets the connection verified, then finds and opens the popup.
// It reports no failure itself: a missing popup leaves panel null and a failed check leaves the
// net unverified, and ready() tells the caller about both.
struct Board {
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime;
    // Not owned: the provider belongs to GameServices once it is handed over, so this pointer
    // holds until the destructor replaces the provider.
    engine::LocalGameServices* local = nullptr;
    ScrollHightScore* panel = nullptr;
    std::string db;
    int listener = -1;

    Board() {
        const std::string home = "/tmp/wraithmoor-bench-highscores";
        std::filesystem::remove_all(home);
        engine::Runtime::Options o;
        o.home = home;
        runtime = std::make_unique<engine::Runtime>(o);
        db = home + "/data/services/gameservices.db";
        auto p = std::make_unique<engine::LocalGameServices>(db);
        local = p.get();
        engine::GameServices::SetProvider(std::move(p));
        std::vector<engine::LocalGameServices::SeedRow> rows;
        rows.reserve(kEntries);
        // 7919 shares no factor with 86400, so the 10,000 values are all different and come out of
        // order, between 600 and 86999. Player 1 gets 8519; player 11 gets 87109 % 86400 = 709,
        // plus 600, so 1309.
        for (int i = 0; i < kEntries; ++i)
            rows.push_back(
                {"p" + std::to_string(i), "Player " + std::to_string(i), 600 + (i * 7919) % 86400});
        local->Seed("ldb_easy", rows);
        GameServicesManager::DicPlayerScore.clear();
        GameServicesManager::Instance().Init();
        Settle();

        // The reachability check knocks on a listener of our own.
        listener = socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so bind takes any free one and getsockname below reads back which.
        // Nothing here calls accept: the kernel completes a connection by itself while the backlog
        // has room.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener, 8);
        socklen_t len = sizeof a;
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        engine::Value v = engine::Value::Parse(R"([{"name": "Net", "components": [
            {"type": "InternetReachabilityVerifier"}, {"type": "InternetManager"}]}])");
        engine::SceneBuilder b("bench:Startup", v);
        b.BuildSome(1 << 30);
        b.ResolveReferences(false);
        runtime->scenes().CreateSceneWith("Startup", b.TakeRoots());
        runtime->StepFrames(1, 0.02f);
        // The frame stepped above comes before the manager's first use. getsockname leaves the
        // port in network byte order, hence ntohs.
        InternetManager::Instance()->verifier()->SetTarget("127.0.0.1", ntohs(a.sin_port));
        runtime->scenes().LoadNow("MainMenu");
        runtime->StepFrames(2, 0.02f);
        // The sleep gives the check real time to finish, since frames alone pass too quickly. It
        // gives up after 2000 frames, at least two seconds.
        for (int i = 0; i < 2000 && !InternetManager::Instance()->isNetVerified(); ++i) {
            runtime->StepFrames(1, 0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The popup is open, as a player looking at the board.
        engine::GameObject* canvas = engine::GameObject::Find("MainMenuCanvas");
        engine::Transform* popup = canvas ? canvas->transform()->Find("HighScores") : nullptr;
        if (popup) {
            popup->gameObject()->SetActive(true);
            if (engine::Transform* p = popup->Find("SafeArea/Panel"))
                panel = p->gameObject()->GetComponent<ScrollHightScore>();
        }
        Settle();
    }
    // The runtime goes while its provider is still set; replacing the provider comes after. The
    // score cache is static and outlives this object, so it is emptied for the next Board.
    ~Board() {
        runtime.reset();
        engine::GameServices::SetProvider(nullptr);
        GameServicesManager::DicPlayerScore.clear();
        if (listener >= 0) close(listener);
    }
    // Flush comes before each frame, so work queued during one frame is flushed ahead of the next;
    // four rounds let follow-up requests through too.
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            local->Flush();
            runtime->StepFrames(1, 0.02f);
        }
    }
    // Must hold before LoadFirstPage, which uses panel without a check.
    bool ready() const {
        return panel && InternetManager::Instance() && InternetManager::Instance()->isNetVerified();
    }
    // Asks for the board and steps frames until its first page is bound.
    bool LoadFirstPage() {
        // Without this the 10,000 entries of the previous load would meet the size test below at
        // once.
        panel->LstPlayerscore.clear();
        panel->LoadHightScore("ldb_easy");
        // At most 1000 frames, 20 seconds of game time, then the load counts as failed.
        for (int i = 0; i < 1000; ++i) {
            local->Flush();
            runtime->StepFrames(1, 0.02f);
            if (panel->LstPlayerscore.size() == static_cast<size_t>(kEntries) && panel->ShownRow(0))
                return true;
        }
        return false;
    }
};

// Cached names: the popup opened again in the same run.
void BM_HighScoreBoardFirstPage(benchmark::State& state) {
    Board b;
    // This first load is untimed and leaves the cache filled for the timed ones.
    if (!b.ready() || !b.LoadFirstPage()) {
        state.SkipWithError("the board did not load");
        return;
    }
    for (auto _ : state)
        if (!b.LoadFirstPage()) state.SkipWithError("the board did not load");
    state.counters["rows"] = b.panel->RowObjects();
}
BENCHMARK(BM_HighScoreBoardFirstPage)->Unit(benchmark::kMillisecond);

// The first opening of a run: every player's profile is looked up as well.
void BM_HighScoreBoardFirstPageColdCache(benchmark::State& state) {
    Board b;
    if (!b.ready()) {
        state.SkipWithError("no connection to the local listener");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied before every load, outside the timing, so no iteration profits from the one
        // before.
        GameServicesManager::DicPlayerScore.clear();
        state.ResumeTiming();
        if (!b.LoadFirstPage()) state.SkipWithError("the board did not load");
    }
}
BENCHMARK(BM_HighScoreBoardFirstPageColdCache)->Unit(benchmark::kMillisecond);

// The floor: the same rows straight from SQLite on this thread.
void BM_HighScoreRawSqliteQuery(benchmark::State& state) {
    // Needed only for its seeded file, so ready() is not asked.
    Board b;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(b.db.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the board's file");
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return;
    }
    size_t n = 0;
    for (auto _ : state) {
        // The vector and the statement are made anew in each iteration, so allocation and
        // preparing count towards the floor.
        std::vector<engine::LeaderboardScore> rows;
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT player_id, value FROM scores WHERE board = ? ORDER BY value, rowid",
                           -1, &q, nullptr);
        sqlite3_bind_text(q, 1, "ldb_easy", -1, SQLITE_STATIC);
        int64_t rank = 0;
        while (sqlite3_step(q) == SQLITE_ROW)
            rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                            sqlite3_column_int64(q, 1), ++rank});
        sqlite3_finalize(q);
        n = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_close(db);
    state.counters["entries"] = static_cast<double>(n);
}
BENCHMARK(BM_HighScoreRawSqliteQuery)->Unit(benchmark::kMillisecond);

}  // namespace
