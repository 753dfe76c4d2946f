#pragma once
// A short clip made by the videomake tool, with two of its source pictures kept for
// comparison.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wmtest {

struct VideoClip {
    bool ok = false;
    std::string error;
    std::string file;
    int width = 320, height = 180, fps = 25, frames = 50;
    double seconds = 2;
    int keptFrame = 25;  // half way
    std::vector<uint8_t> kept, keptNeighbour;
};

inline bool ReadPam(const std::string& file, int w, int h, std::vector<uint8_t>& out) {
    std::ifstream f(file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto at = data.find("ENDHDR\n");
    if (at == std::string::npos) return false;
    out.assign(data.begin() + static_cast<std::ptrdiff_t>(at + 7), data.end());
    return out.size() == static_cast<size_t>(w) * h * 4;
}

// The clip is made once per build of the tool and shared by the test processes
// that run side by side: each makes it in a folder of its own if it is not there
// yet and renames it into place, the clip last, so a reader sees all or nothing.
inline const VideoClip& MadeVideoClip() {
    static VideoClip clip = [] {
        VideoClip c;
        std::error_code ec;
        const auto stamp = std::filesystem::last_write_time(WM_VIDEOMAKE_BINARY, ec).time_since_epoch().count();
        const std::string shared = std::string(WM_TEST_TMP_DIR) + "/video-clip-" + std::to_string(stamp);
        c.file = shared + "/made_clip.mp4";
        if (!std::filesystem::exists(c.file)) {
            const std::string dir = shared + "-" + std::to_string(::getpid());
            std::filesystem::create_directories(dir, ec);
            std::filesystem::create_directories(shared, ec);
            std::ostringstream cmd;
            cmd << "SDL_VIDEODRIVER=offscreen '" << WM_VIDEOMAKE_BINARY << "' --out '" << dir
                << "/made_clip.mp4' --seconds " << c.seconds << " --size " << c.width << "x" << c.height
                << " --fps " << c.fps << " --keep-frame " << c.keptFrame << " '" << dir << "/mid.pam' --keep-frame "
                << (c.keptFrame - 10) << " '" << dir << "/before.pam' > '" << dir << "/videomake.log' 2>&1";
            if (std::system(cmd.str().c_str()) != 0) {
                std::ifstream log(dir + "/videomake.log");
                c.error = "videomake failed: " +
                          std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
                return c;
            }
            for (const char* name : {"mid.pam", "before.pam", "made_clip.mp4"})
                std::filesystem::rename(dir + "/" + name, shared + "/" + name, ec);
            std::filesystem::remove_all(dir, ec);
        }
        if (!ReadPam(shared + "/mid.pam", c.width, c.height, c.kept) ||
            !ReadPam(shared + "/before.pam", c.width, c.height, c.keptNeighbour)) {
            c.error = "videomake kept no source pictures";
            return c;
        }
        c.ok = true;
        return c;
    }();
    return clip;
}

}  // namespace wmtest
