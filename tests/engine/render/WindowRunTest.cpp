// The game binary with and without a window.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Harness.h"

namespace {

// Runs a shell command to its end and returns stdout and stderr as one text. rc gets the exit
// code, or -1 if a signal ended the process. If the pipe can't be opened rc is left alone, so
// callers set it to -1 beforehand.
std::string RunGame(const std::string& cmd, int* rc) {
    std::string out;
    // No sound device in tests: the silent device keeps ALSA from printing.
    FILE* p = popen(("SDL_AUDIODRIVER=dummy " + cmd + " 2>&1").c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // Comes after reading to the end of the output: closing earlier could cut the game off while
    // it still writes.
    int status = pclose(p);
    *rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(WindowRun, HeadlessAndOffscreenRunsOfAScriptReachTheSameState) {
    std::string home = wmtest::MakeTestHome();
    std::string script = home + "/run.txt";
    std::ofstream(script) << "step 40\nget Lamp#Light.intensity\n"
                             "get Lamp/Dust#ParticleSystem.particleCount\nfind Lamp\n";
    std::string bin = WM_GAME_BINARY;
    int rc1 = -1, rc2 = -1;
    // Each run has its own home, so neither can pick up what the other saved. An inherited
    // SDL_VIDEODRIVER is removed here, while the second run sets it to offscreen.
    std::string headless = RunGame("env -u SDL_VIDEODRIVER " + bin + " --headless --scene RenderLab --home " + home + "/a --script " + script, &rc1);
    std::string windowed = RunGame("SDL_VIDEODRIVER=offscreen " + bin + " --scene RenderLab --home " + home + "/b --script " + script, &rc2);
    EXPECT_EQ(rc1, 0) << headless;
    EXPECT_EQ(rc2, 0) << windowed;
    EXPECT_EQ(headless, windowed);
    // Two runs that both printed nothing would compare equal, so at least one answer to a get must
    // be there.
    EXPECT_NE(headless.find("\"value\""), std::string::npos);
}

TEST(WindowRun, NoDisplaySaysSoInOneLineAndRunsHeadless) {
    std::string home = wmtest::MakeTestHome();
    int rc = -1;
    std::string out = RunGame("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY " + std::string(WM_GAME_BINARY) +
                              " --home " + home + " --seconds 0.2",
                          &rc);
    EXPECT_EQ(rc, 0) << out;
    // Log lines go to stderr, so only the line itself is checked, not where it falls.
    const std::string line = "Wraithmoor: no display found; running the first scene headless.\n";
    size_t at = out.find(line);
    EXPECT_NE(at, std::string::npos) << out;
    // Searching from one past the first hit finds a repeat. If there was no first hit, at + 1
    // wraps to 0 and the search just runs again.
    EXPECT_EQ(out.find(line, at + 1), std::string::npos) << "said once";
    EXPECT_NE(out.find("ran "), std::string::npos);
}

TEST(WindowRun, ScreenshotAtATimeWritesThePicture) {
    std::string home = wmtest::MakeTestHome();
    std::string shot = home + "/lab.png";
    int rc = -1;
    std::string out = RunGame("SDL_VIDEODRIVER=offscreen " + std::string(WM_GAME_BINARY) + " --home " + home +
                              " --scene RenderLab --size 160x90 --screenshot " + shot + " --at 0.5",
                          &rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    // Without a display there is no picture to take, and it says so.
    out = RunGame("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY " + std::string(WM_GAME_BINARY) + " --home " +
                  home + " --screenshot " + home + "/none.png",
              &rc);
    // Running without a display exits with 0 in the test above, but a screenshot that can't be
    // taken is a failure, so the code is 1.
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
}

}  // namespace
