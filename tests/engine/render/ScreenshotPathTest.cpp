// The screenshot tool writes pictures, never over the game's own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Console.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

TEST(ScreenshotPath, GameFoldersAndOtherFilesAreRefused) {
    wmtest::Harness h;
    const std::string home = h.home();
    const std::string config = engine::Paths::ConfigPath();
    const std::string data = engine::Paths::PersistentDataPath();
    // The content matters: it is read back at the end to show that the refused command left the
    // file alone.
    std::ofstream(config + "/prefs.json") << "{}";
    std::ofstream(home + "/notes.txt") << "not a picture";
    // Only the signature is genuine, so old.png must pass as a picture that may be replaced
    // without being decoded in full.
    std::ofstream(home + "/old.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << "rest";
    fs::create_directories(home + "/dir");
    // Gives the settings folder a second spelling under home, which a comparison of path text
    // alone would let through.
    fs::create_symlink(config, home + "/alias");

    struct Case {
        std::string file;
        const char* refusal;  // nullptr: allowed
    };
    // Paths have to be resolved before they are judged: alias/prefs.json lands in the settings
    // folder, while config + "/../shot.png" starts with that folder's name but leaves it.
    const Case cases[] = {
        {config + "/prefs.json", "settings folder"},
        {config + "/new.png", "settings folder"},
        {home + "/alias/prefs.json", "settings folder"},
        {data + "/Wraithmoor/Data/SavedGame/Gamedata.json", "data folder"},
        {data + "/shot.png", "data folder"},
        {home + "/missing/x.png", "no folder"},
        {home + "/notes.txt", "not a PNG"},
        {home + "/dir", "not a file"},
        {home + "/old.png", nullptr},
        {home + "/new.png", nullptr},
        {config + "/../shot.png", nullptr},
    };
    for (const auto& c : cases) {
        // An empty answer means the path may be written.
        const std::string why = engine::RenderSystem::ScreenshotPathProblem(c.file);
        if (c.refusal)
            EXPECT_NE(why.find(c.refusal), std::string::npos) << c.file << ": " << why;
        else
            EXPECT_EQ(why, "") << c.file;
    }

    // The console says why before it gets as far as drawing, and nothing is touched.
    std::ostringstream out;
    engine::Console con(h.runtime(), out, 0.02f);
    EXPECT_FALSE(con.RunLine("screenshot " + config + "/prefs.json"));
    EXPECT_NE(out.str().find("settings folder"), std::string::npos) << out.str();
    std::ifstream in(config + "/prefs.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{}");
    // Checking a path whose folder does not exist must not create that folder.
    EXPECT_FALSE(fs::exists(home + "/missing"));
}

}  // namespace
