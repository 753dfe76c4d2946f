// Renders a short clip of a scene offscreen while its camera moves, and encodes
// it to .mp4 with sound, so the game and its tests play videos the project made.
//   videomake --out FILE.mp4 [--scene RenderLab] [--seconds 3] [--size 1280x720]
//             [--fps 25] [--sound tone|none|mix|CLIP] [--quality 18]
//             [--call PATH#Component.Operation] [--keep-frame N FILE.pam]
// --call runs an operation once the scene is loaded (a cutscene's play operation):
// the scene's own cameras and timelines then make the picture, and the default
// camera walk is left out. --sound mix records what the scene itself plays (its
// timelines' sounds through the mixer).
// --keep-frame (repeatable) also writes the source picture of frame N (netpbm PAM, RGBA), so a
// decoded frame can be compared with what was rendered.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/VideoEncoder.h"

namespace {

// Defaults hold for flags left out. The output file has none, so Parse refuses a command line
// without it.
struct Args {
    std::string out, scene = "RenderLab", sound = "tone", call;
    float seconds = 3;
    int width = 1280, height = 720, fps = 25, quality = 18;
    // Frame numbers count from 0, paired with the file to write. At the default 3 seconds and 25
    // fps there are 75 frames, so 0 to 74 can match.
    std::vector<std::pair<long, std::string>> keep;
};

int Usage() {
    std::fprintf(
        stderr,
        "usage: videomake --out FILE.mp4 [--scene NAME] [--seconds S] [--size WxH] [--fps N]\n"
        "                 [--sound tone|none|mix|CLIP] [--quality Q] [--call PATH#Component.Operation]\n"
        "                 [--keep-frame N FILE.pam]\n");
    return 2;
}

// A repeated flag overwrites its earlier value, except --keep-frame, which adds an entry each
// time. An unknown flag or a missing value ends the parse with false.
bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        // Steps i onto the value, so the loop's own increment lands on the next flag. With nothing
        // left it returns false, and the chain below falls through to its final else.
        auto next = [&](const char*& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (k == "--out" && next(v))
            a.out = v;
        else if (k == "--scene" && next(v))
            a.scene = v;
        else if (k == "--seconds" && next(v))
            a.seconds = std::strtof(v, nullptr);
        else if (k == "--fps" && next(v))
            a.fps = std::atoi(v);
        else if (k == "--quality" && next(v))
            a.quality = std::atoi(v);
        else if (k == "--sound" && next(v))
            a.sound = v;
        else if (k == "--call" && next(v))
            a.call = v;
        else if (k == "--size" && next(v)) {
            if (std::sscanf(v, "%dx%d", &a.width, &a.height) != 2) return false;
        } else if (k == "--keep-frame" && next(v)) {
            // The number is taken before the second next(), which points v at the file name
            // instead.
            long n = std::atol(v);
            if (!next(v)) return false;
            a.keep.emplace_back(n, v);
        } else
            return false;
    }
    // atoi and strtof give 0 for text that is not a number, so "--fps abc" is turned down here.
    return !a.out.empty() && a.seconds > 0 && a.fps > 0 && a.width > 0 && a.height > 0;
}

// A low bell with a slow beat: easy to hear and to find again in a decoded track.
std::shared_ptr<engine::AudioClip> Tone(float seconds) {
    const int rate = 44100;
    // Samples are interleaved left, right: 3 seconds make 132300 pairs, or 264600 floats.
    std::vector<float> s(static_cast<size_t>(seconds * rate) * 2);
    for (size_t i = 0; i < s.size() / 2; ++i) {
        double t = static_cast<double>(i) / rate;
        // The beat swings between 0 and 1 one and a half times a second. The two partials add up
        // to 1.3 at most, so the peak stays under 0.35 * 1.3 = 0.455 and cannot clip.
        double env = 0.5 + 0.5 * std::sin(2 * M_PI * 1.5 * t);
        float x = static_cast<float>(0.35 * env *
                                     (std::sin(2 * M_PI * 220 * t) + 0.3 * std::sin(2 * M_PI * 330 * t)));
        s[2 * i] = x;
        s[2 * i + 1] = x;
    }
    return engine::AudioClip::Create("tone", 2, rate, std::move(s));
}

// The pixels must be w * h * 4 bytes to match the header. A failed open makes the writes do
// nothing, so the single check at the end reports that too.
bool WritePam(const std::string& file, int w, int h, const std::vector<uint8_t>& rgba) {
    std::ofstream f(file, std::ios::binary);
    f << "P7\nWIDTH " << w << "\nHEIGHT " << h << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    f.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
    return static_cast<bool>(f);
}

// PATH#Component.Operation on the loaded scene, without arguments.
bool Call(const std::string& spec, std::string& why) {
    // Splits at the first '#' and the last '.', so the object path may contain dots.
    // "Room/Door#Lamp.Toggle" has them at 9 and 14, which gives "Room/Door", "Lamp" and "Toggle".
    const auto hash = spec.find('#'), dot = spec.rfind('.');
    if (hash == std::string::npos || dot == std::string::npos || dot < hash) {
        why = "expected PATH#Component.Operation";
        return false;
    }
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // Each lookup runs only if the one before found something, so a missing scene, object or
    // component ends as a null c and shares one message.
    engine::GameObject* go = scene ? scene->FindPath(spec.substr(0, hash)) : nullptr;
    engine::Component* c = go ? go->GetComponentByTypeName(spec.substr(hash + 1, dot - hash - 1)) : nullptr;
    if (!c || !engine::HasOperation(*c, spec.substr(dot + 1))) {
        why = "no such object, component or operation";
        return false;
    }
    try {
        engine::CallOperation(*c, spec.substr(dot + 1), {});
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    return true;
}

int Make(const Args& a) {
    // The final 0 keeps a driver already set in the environment. This has to come before the
    // window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Window::Options wo;
    wo.width = a.width;
    wo.height = a.height;
    wo.hidden = true;
    wo.resizable = false;
    std::string why;
    auto window = engine::Window::Open(wo, &why);
    if (!window) {
        std::fprintf(stderr, "videomake: no offscreen picture: %s\n", why.c_str());
        return 1;
    }
    // The process id in the name keeps runs going on at the same time out of each other's folder.
    const auto home = std::filesystem::temp_directory_path() / ("videomake-" + std::to_string(::getpid()));
    engine::Runtime::Options opt;
    opt.home = home.string();
    int rc = 0;
    {
        engine::Runtime rt(opt);
        auto* rs = rt.Get<engine::RenderSystem>();
        if (!rs || !rs->drawing()) {
            std::fprintf(stderr, "videomake: the renderer does not draw here\n");
            return 1;
        }
        engine::QualitySettings::SetQualityLevel(2);
        if (!rt.scenes().LoadNow(a.scene, &why)) {
            std::fprintf(stderr, "videomake: %s: %s\n", a.scene.c_str(), why.c_str());
            return 1;
        }
        // Must follow the load, because Call searches the active scene.
        if (!a.call.empty() && !Call(a.call, why)) {
            std::fprintf(stderr, "videomake: --call %s: %s\n", a.call.c_str(), why.c_str());
            return 1;
        }
        // Null means a clip without a sound track. For "mix" the clip holds no samples and only
        // supplies the rate and channel count for the encoder.
        std::shared_ptr<engine::AudioClip> sound;
        if (a.sound == "tone")
            sound = Tone(a.seconds);
        else if (a.sound == "mix")
            sound = engine::AudioClip::Create("mix", 2, engine::AudioEngine::kOutputRate, {});
        else if (a.sound != "none" && !(sound = engine::AudioClips::Get(a.sound))) {
            std::fprintf(stderr, "videomake: no sound clip '%s'\n", a.sound.c_str());
            return 1;
        }

        engine::VideoEncoder enc;
        engine::VideoEncoder::Options eo;
        eo.width = a.width;
        eo.height = a.height;
        eo.fps = a.fps;
        eo.quality = a.quality;
        eo.sound = sound != nullptr;
        if (sound) {
            eo.sampleRate = sound->frequency;
            eo.channels = sound->channels;
        }
        if (!enc.Open(a.out, eo, &why)) {
            std::fprintf(stderr, "videomake: %s\n", why.c_str());
            return 1;
        }

        // The mix of each frame, gathered while the frame runs.
        std::vector<float> mixed;
        // The callback appends to the local vector by reference, two floats per sample frame, so
        // it must be unhooked before that vector goes away.
        if (a.sound == "mix")
            engine::AudioEngine::capture = [&mixed](const float* stereo, int frames) {
                mixed.insert(mixed.end(), stereo, stereo + 2 * static_cast<size_t>(frames));
            };
        engine::Camera* cam = a.call.empty() ? engine::Camera::main() : nullptr;
        // The starting pose is kept and every frame is placed relative to it, so the offsets never
        // pile up.
        engine::Vector3 start = cam ? cam->transform()->position() : engine::Vector3{};
        engine::Vector3 euler = cam ? cam->transform()->eulerAngles() : engine::Vector3{};
        // Rounds to the nearest whole frame: 2.5 seconds at 25 fps is 62.5, which becomes 63.
        const long frames = std::lround(a.seconds * a.fps);
        // A fixed step ties scene time to the frame count, however long a frame takes to render.
        const float dt = 1.0f / a.fps;
        std::vector<uint8_t> px;
        const auto t0 = std::chrono::steady_clock::now();
        for (long k = 0; k < frames && rc == 0; ++k) {
            // A slow walk in with a sway and a turn across the room.
            float u = frames > 1 ? static_cast<float>(k) / (frames - 1) : 0.f;
            if (cam) {
                // As u goes from 0 to 1 the sway reaches +0.9 a third of the way in and ends at
                // -0.9, while z moves on by 1.6. The yaw turns from 25 degrees below its start to
                // 25 above.
                cam->transform()->SetPosition(start + engine::Vector3{0.9f * std::sin(u * 3.14159f * 1.5f),
                                                                      0.05f * std::sin(u * 20.f), 1.6f * u});
                cam->transform()->SetEulerAngles(engine::Vector3{euler.x, euler.y - 25 + 50 * u, euler.z});
            }
            rt.Step(dt);
            int w = 0, h = 0;
            // The encoder was opened for the requested size, so a picture of another size stops
            // the run.
            if (!rs->device().ReadPixels(w, h, px) || w != a.width || h != a.height) {
                std::fprintf(stderr, "videomake: cannot read the picture back (%dx%d)\n", w, h);
                rc = 1;
                break;
            }
            for (const auto& [n, file] : a.keep)
                if (k == n && !WritePam(file, w, h, px)) {
                    std::fprintf(stderr, "videomake: cannot write %s\n", file.c_str());
                    rc = 1;
                }
            if (a.sound == "mix") {
                // The count passed is in stereo pairs, hence the halving. A frame that mixed
                // nothing adds no sound.
                if (!mixed.empty() && !enc.AddSound(mixed.data(), static_cast<int>(mixed.size() / 2), &why))
                    rc = 1;
                mixed.clear();
            } else if (sound) {
                // One frame's end is the next one's start, so rounding leaves no gap or overlap.
                // 44100 Hz at 24 fps gives 0 to 1837, then 1837 to 3675.
                const long from = k * sound->frequency / a.fps, to = (k + 1) * sound->frequency / a.fps;
                const long len = sound->samplesPerChannel();
                // Starts as silence, so a sound shorter than the clip is padded to the full
                // length.
                std::vector<float> chunk(static_cast<size_t>(to - from) * sound->channels, 0.f);
                for (long i = from; i < to && i < len; ++i)
                    for (int c = 0; c < sound->channels; ++c)
                        chunk[static_cast<size_t>(i - from) * sound->channels + c] =
                            sound->samples[static_cast<size_t>(i) * sound->channels + c];
                if (!enc.AddSound(chunk.data(), static_cast<int>(to - from), &why)) rc = 1;
            }
            if (rc == 0 && !enc.AddPicture(px.data(), &why)) rc = 1;
        }
        engine::AudioEngine::capture = nullptr;
        if (rc == 0 && !enc.Close(&why)) rc = 1;
        // Read-back and kept-frame failures have already printed their own message; this one
        // reports the text left by the encoder.
        if (rc != 0 && !why.empty()) std::fprintf(stderr, "videomake: %s\n", why.c_str());
        if (rc == 0) {
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::printf("%s: %ld frames %dx%d at %d fps, %s%s, made in %.1f s\n", a.out.c_str(), frames,
                        a.width, a.height, a.fps, enc.videoCodecName().c_str(), sound ? " + aac" : "", s);
        }
    }
    // Runs after the inner block has destroyed the runtime that used this folder. With ec passed,
    // a failed removal neither throws nor changes the result.
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return rc;
}

}  // namespace

// Exit codes: 0 when the clip was made, 1 when making it failed, 2 for a bad command line.
int main(int argc, char** argv) {
    Args a;
    if (!Parse(argc, argv, a)) return Usage();
    return Make(a);
}
