// A picture the player picks for the profile: only a readable PNG is taken.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/services/LocalGameServices.h"

// Each input overwrites picked.png and is offered as the local user's picture to one service
// shared by all inputs, so what an earlier picture left behind carries over. Flush comes before
// the user is read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    static const std::string dir = "/tmp/wraithmoor-fuzz-picture-" + std::to_string(::getpid());
    static engine::LocalGameServices* services = [] {
        // Process ids get reused, so a folder left by an earlier run is cleared before the
        // database is opened.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto* s = new engine::LocalGameServices(dir + "/games.db");  // kept: its worker outlives inputs
        s->Initialise();
        s->Flush();
        return s;
    }();
    const std::string file = dir + "/picked.png";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    services->SetLocalPicture(file);
    services->Flush();
    (void)services->LocalUser();
    engine::MainThread::Drain();
    quiet.Clear();
    return 0;
}
