// The databases in the data folder (game services, analytics): whatever file is
// there, the services open it (or set it aside) and go on working.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/services/Analytics.h"
#include "engine/services/LocalGameServices.h"

// Uses the same bytes twice, as games.db under LocalGameServices and then as analytics.db under
// LocalAnalytics, with the folder emptied before each. Each service lives in its own block, so its
// destructor has run before the folder is removed or the input ends. Callback results are ignored:
// what counts is that the calls return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    // The process id keeps fuzzers running side by side out of each other's files.
    static const std::string dir = "/tmp/wraithmoor-fuzz-gamedb-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string db = dir + "/games.db";
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the service opens it.
    std::ofstream(db, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::LocalGameServices services(db);
        services.Initialise();
        services.ReportScore("fuzz", 42);
        services.LoadScores("fuzz", [](const std::string&, std::vector<engine::LeaderboardScore>) {});
        services.LoadLocalUserScore("fuzz",
                                    [](const std::string&, std::optional<engine::LeaderboardScore>) {});
        services.LoadUsers({"a", "b"}, [](std::vector<engine::UserProfile>) {});
        services.Flush();
        engine::MainThread::Drain();
    }
    // Runs what was still queued when the service went away, so it does not spill into the next
    // step.
    engine::MainThread::Drain();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string events = dir + "/analytics.db";
    std::ofstream(events, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::LocalAnalytics analytics(events, engine::AnalyticsConfig{});
        analytics.LogEvent("fuzz", {engine::AnalyticsParameter::Of("n", int64_t{1})});
        analytics.Flush();
        analytics.WaitForWrites();
    }
    engine::MainThread::Drain();
    quiet.Clear();
    return 0;
}
