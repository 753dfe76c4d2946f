// Makes every sound of the game from noise, filters and oscillators, the same
// bytes on every run: soundsynth [OUTPUT_DIR] (default: content/audio).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/audio/AudioClip.h"

namespace {

// Renders each sound of the game into a float buffer at one fixed rate and saves it as a 16-bit
// WAV file. The generators share a pattern: a seeded noise source and oscillators are shaped by
// decays and filters sample by sample, then the buffer is scaled to a chosen peak. One-shot sounds
// get short fades at their ends, while looping ones go through MakeLoop and use partials that
// close on themselves. Filters and noise carry state from one sample to the next, so samples must
// be computed in order. main renders the whole list before it writes the first file.
constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

using Buffer = std::vector<float>;

// Fixed-seed generator so the files never change between runs.
struct Noise {
    uint64_t s;
    // A xorshift state of zero would stay zero for good; adding 1 makes seed 0 usable.
    explicit Noise(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // The top 24 bits fit a float exactly. Divided by 2^23 and shifted they give values from -1 up
    // to just below 1. Each call advances the state, so the number and order of calls in a
    // generator are part of its output.
    float White() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<float>((s >> 40) & 0xFFFFFF) / 8388608.f - 1.f;
    }
};

// Two-pole state-variable filter; cutoff may change every sample.
struct Svf {
    float low = 0, band = 0;
    float Low(float x, float cutoff, float q = 0.7f) { return Step(x, cutoff, q), low; }
    float Band(float x, float cutoff, float q = 2.f) { return Step(x, cutoff, q), band; }
    float High(float x, float cutoff, float q = 0.7f) {
        Step(x, cutoff, q);
        // The high part is worked out again from the updated low and band values, so it is not the
        // local value that Step used.
        return x - low - band / q;
    }
    void Step(float x, float cutoff, float q) {
        // The recursion becomes unstable when f grows too large. Capping the cutoff at 0.16 of the
        // rate, 3528 Hz, holds f to about 0.96, which is stable for the lowest q used here, 0.7.
        // Any higher cutoff acts like 3528 Hz.
        float f = 2 * std::sin(kPi * std::min(cutoff, kRate * 0.16f) / kRate);
        low += f * band;
        float high = x - low - band / q;
        band += f * high;
    }
};

// The fraction is dropped: 0.004 s is 88.2 samples and gives 88.
int Frames(float seconds) { return static_cast<int>(seconds * kRate); }
float T(int i) { return static_cast<float>(i) / kRate; }

void Normalize(Buffer& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    // A silent buffer has no peak to scale by and stays as it is, which avoids a division by zero.
    if (m > 0)
        for (float& v : b) v *= peak / m;
}

// Short fades at both ends so one-shots start and stop without a click.
void EdgeFades(Buffer& b, float seconds = 0.004f) {
    // Limiting the fade to half the buffer keeps the two ends from overlapping in a very short
    // clip. The first and last samples get a gain of 0. Loops must not pass through here, as the
    // fades would be heard as a dip at the seam.
    int n = std::min(Frames(seconds), static_cast<int>(b.size()) / 2);
    for (int i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / n;
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

// Renders seconds + overlap, then folds the overlap onto the start so the clip loops seamlessly.
Buffer MakeLoop(float seconds, const std::function<float(int)>& gen, float overlap = 0.5f) {
    int n = Frames(seconds), o = Frames(overlap);
    Buffer full(n + o);
    for (int i = 0; i < n + o; ++i) full[i] = gen(i);
    Buffer out(full.begin(), full.begin() + n);
    for (int i = 0; i < o; ++i) {
        float g = static_cast<float>(i) / o;
        // At i = 0 the output is full[n], the sample that naturally follows the last one kept,
        // full[n - 1], so the jump back to the start is continuous. Over the overlap the mix moves
        // linearly to the clip's own beginning.
        out[i] = out[i] * g + full[n + i] * (1 - g);
    }
    return out;
}

Buffer Footstep(uint64_t seed, float cutoff) {
    Noise nz(seed);
    Svf lp, lp2;
    Buffer b(Frames(0.22f));
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        float t = T(i);
        // The noise has two parts: a hit that dies away at once and a softer bump at about a third
        // of its level, centred 50 ms later.
        float env = std::exp(-t * 38) + 0.35f * std::exp(-std::pow((t - 0.05f) / 0.02f, 2.f));
        float thump = std::sin(kTwoPi * 70 * t) * std::exp(-t * 30);
        // Two low-pass filters in a row cut the highs more steeply than one; the 70 Hz thump is
        // added after them, unfiltered.
        b[i] = lp2.Low(lp.Low(nz.White(), cutoff), cutoff * 1.5f) * env + 0.6f * thump;
    }
    Normalize(b, 0.7f);
    EdgeFades(b);
    return b;
}

Buffer Creak(uint64_t seed, float seconds, float from, float to) {
    Noise nz(seed);
    Svf bp, bp2;
    Buffer b(Frames(seconds));
    float phase = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        float t = T(i), u = t / seconds;
        // The pitch slides from one value to the other with a 40 Hz wobble on top. For the 180 to
        // 120 slide it is about 150 Hz halfway, give or take the wobble.
        float f = from + (to - from) * u + 40 * std::sin(kTwoPi * 3.1f * t);
        // The phase is summed in cycles instead of being computed as f * t, so a changing pitch
        // bends smoothly without jumps. The pulse below is on for the first 8% of each cycle.
        phase += f / kRate;
        // A stick-slip buzz: a pulse train through a resonant band.
        float pulse = std::fmod(phase, 1.f) < 0.08f ? 1.f : 0.f;
        float env = std::sin(kPi * u) * (0.6f + 0.4f * std::sin(kTwoPi * 5.3f * t));
        // Both bands follow the pitch, at 3 and 7.1 times its value, so the resonance slides along
        // with the creak.
        b[i] = (bp.Band(pulse + 0.15f * nz.White(), f * 3, 6) + 0.5f * bp2.Band(pulse, f * 7.1f, 8)) * env;
    }
    Normalize(b, 0.6f);
    EdgeFades(b);
    return b;
}

Buffer Thud(uint64_t seed, float seconds, float pitch, float noiseCut, float decay) {
    Noise nz(seed);
    Svf lp;
    Buffer b(Frames(seconds));
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        float t = T(i);
        // The pitch starts at 2.5 times its nominal value and drops quickly: for 55 Hz it begins
        // at 137.5 Hz. This fall gives the impact its punch.
        float f = pitch * (1 + 1.5f * std::exp(-t * 40));
        float body = std::sin(kTwoPi * f * t) * std::exp(-t * decay);
        // The noise decays three times as fast as the body, so it colours only the moment of
        // contact.
        float knock = lp.Low(nz.White(), noiseCut) * std::exp(-t * decay * 3);
        b[i] = body + 0.8f * knock;
    }
    Normalize(b, 0.8f);
    EdgeFades(b);
    return b;
}

Buffer Blip(float seconds, float from, float to) {
    Buffer b(Frames(seconds));
    float phase = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        float t = T(i), u = t / seconds;
        // Equal times give equal pitch ratios, which the ear hears as an even slide. From 500 to
        // 1100 Hz the midpoint is about 742 Hz, not 800. Both ends must be positive.
        float f = from * std::pow(to / from, u);
        phase += kTwoPi * f / kRate;
        b[i] = (std::sin(phase) + 0.3f * std::sin(2 * phase)) * std::sin(kPi * u);
    }
    Normalize(b, 0.5f);
    EdgeFades(b);
    return b;
}

Buffer Chime() {
    Buffer b(Frames(1.2f));
    const float notes[] = {880.f, 1318.5f};
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        float t = T(i), v = 0;
        for (int n = 0; n < 2; ++n) {
            // The second note enters 0.12 s after the first and rings over it. Each starts at
            // phase zero in its own time tt, so its entry makes no jump.
            float start = n * 0.12f;
            if (t < start) continue;
            float tt = t - start, f = notes[n];
            // The overtone at 2.76 times the pitch is not a harmonic, which gives the metallic
            // bell colour. It carries both decays and so fades well before the note itself.
            v += (std::sin(kTwoPi * f * tt) + 0.4f * std::sin(kTwoPi * f * 2.76f * tt) * std::exp(-tt * 6)) *
                 std::exp(-tt * 3.5f);
        }
        b[i] = v;
    }
    Normalize(b, 0.5f);
    EdgeFades(b);
    return b;
}

// A voice calling a name from far off: a glottal buzz through vowel formants, two
// syllables ("Li-ly?"), the second rising like a question, softened by distance.
Buffer Call(uint64_t seed) {
    Noise nz(seed);
    Buffer b(Frames(1.1f));
    struct Syllable {
        float start, length, f0from, f0to, formant1, formant2;
    };
    // Samples are assigned and not added, so the syllables must not overlap. They cover 0.05 to
    // 0.35 s and 0.42 to 0.92 s; the gap and the tail keep the buffer's zeros.
    const Syllable sy[] = {{0.05f, 0.3f, 250, 240, 300, 2200}, {0.42f, 0.5f, 235, 320, 320, 2300}};
    float phase = 0;
    for (const auto& s : sy) {
        // Each syllable starts with fresh filters, so no ringing of the first leaks into the
        // second.
        Svf a, c, d;
        for (int i = Frames(s.start); i < Frames(s.start + s.length) && i < static_cast<int>(b.size()); ++i) {
            float u = (T(i) - s.start) / s.length;
            // Squaring u holds most of the rise back for the end: from 235 to 320 Hz the pitch is
            // only about 256 Hz halfway through.
            float f0 = s.f0from + (s.f0to - s.f0from) * u * u;
            phase += f0 / kRate;
            phase -= std::floor(phase);
            float buzz = 2 * phase - 1 + 0.05f * nz.White();
            // The sine arch is finished at u = 1 / 1.2, about 0.83, so the last sixth of the
            // syllable is silent. The second factor softens the onset over the first 12%.
            float env = std::sin(kPi * std::min(1.f, u * 1.2f)) * (u < 0.12f ? u / 0.12f : 1.f);
            float v = a.Band(buzz, s.formant1, 4) + 0.5f * c.Band(buzz, s.formant2, 6);
            b[i] = d.Low(v, 2400) * env;
        }
    }
    Normalize(b, 0.45f);
    EdgeFades(b);
    return b;
}

Buffer Laugh(uint64_t seed) {
    Noise nz(seed);
    Svf f1, f2;
    Buffer b(Frames(2.4f));
    float phase = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        float t = T(i);
        // "ha" pulses slowing down and dropping in pitch.
        float rate = 5.5f - 1.5f * t;
        float syll = std::fmod(t * rate, 1.f);
        // The arch fills the first 62.5% of each pulse and then stays at zero, which leaves a gap
        // between the syllables. Squaring it rounds both edges.
        float env = std::pow(std::sin(kPi * std::min(1.f, syll * 1.6f)), 2.f) * std::exp(-t * 0.6f);
        // The base pitch falls from 95 Hz to about 52 Hz over the 2.4 s, with a 6 Hz vibrato of 6
        // Hz either way.
        float f0 = 95 - 18 * t + 6 * std::sin(kTwoPi * 6 * t);
        phase += f0 / kRate;
        float saw = 2 * std::fmod(phase, 1.f) - 1 + 0.2f * nz.White();
        b[i] = (f1.Band(saw, 650, 5) + 0.7f * f2.Band(saw, 1100, 6)) * env;
    }
    Normalize(b, 0.8f);
    EdgeFades(b);
    return b;
}

Buffer Sting(uint64_t seed, float base) {
    Noise nz(seed);
    Svf hp;
    Buffer b(Frames(1.8f));
    // Close ratios beat against each other: with a base of 110 Hz the first two lie about 6.5 Hz
    // apart, heard as a rough flutter.
    const float ratios[] = {1.f, 1.059f, 1.414f, 2.12f, 2.83f};  // clusters and tritones
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        float t = T(i), v = 0;
        float env = (1 - std::exp(-t * 60)) * std::exp(-t * 1.8f);
        // The t * t term makes every partial climb slowly together, by about 7% in frequency at
        // the end of the 1.8 s.
        for (float r : ratios) v += std::sin(kTwoPi * base * r * t * (1 + 0.02f * t));
        float scrape = hp.High(nz.White(), 2500) * std::exp(-t * 4);
        b[i] = v * 0.25f * env + scrape * 0.8f;
    }
    Normalize(b, 0.9f);
    EdgeFades(b);
    return b;
}

Buffer Shot(uint64_t seed, float tone) {
    Noise nz(seed);
    Svf lp;
    Buffer b(Frames(0.7f));
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        float t = T(i);
        float crack = nz.White() * std::exp(-t * 55);
        // The cutoff falls from 3400 Hz towards 400 Hz, so the blast starts bright and turns into
        // a dull rumble. It has the slowest decay of the three layers and forms the tail.
        float boom = lp.Low(nz.White(), 400 + 3000 * std::exp(-t * 20)) * std::exp(-t * 7);
        float body = std::sin(kTwoPi * tone * t) * std::exp(-t * 18);
        b[i] = crack + 1.4f * boom + 0.6f * body;
    }
    Normalize(b, 0.95f);
    // A fade of 1 ms, 22 samples, keeps the attack sharp; the default of 88 samples would soften
    // the crack.
    EdgeFades(b, 0.001f);
    return b;
}

// Metal-on-metal clicks at the given times: a dry trigger or a slide racked back and forth.
Buffer Clicks(uint64_t seed, float seconds, const std::vector<float>& at, float ring) {
    Noise nz(seed);
    Svf bp, bp2;
    Buffer b(Frames(seconds));
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        float t = T(i), x = 0;
        for (float c : at)
            if (t >= c) x += std::exp(-(t - c) * 160) * nz.White() + 0.4f * std::sin(kTwoPi * ring * (t - c)) * std::exp(-(t - c) * 45);
        b[i] = bp.Band(x, 3200, 1.5f) + 0.5f * bp2.Band(x, 1300, 3);
    }
    Normalize(b, 0.7f);
    EdgeFades(b, 0.001f);
    return b;
}

// A slow drone of partials that fit a whole number of cycles into the loop.
float Partial(int i, float seconds, float approxHz) {
    // Rounding to whole cycles makes the wave meet itself at the loop point, at the price of a
    // slight detuning: 41.2 Hz over 8 s is 329.6 cycles, becomes 330 and sounds at 41.25 Hz. A
    // product below one half rounds to 0 and gives silence, so slow modulation needs a long enough
    // loop.
    float cycles = std::round(approxHz * seconds);
    return std::sin(kTwoPi * cycles * i / (seconds * kRate));
}

Buffer Track(uint64_t seed, float seconds, const std::vector<float>& partials, float noiseAmt, float noiseCut,
             float pulseHz, float pulseDepth) {
    Noise nz(seed);
    Svf lp;
    // The partials repeat exactly after the loop length, so the crossfade in MakeLoop hardly
    // alters them; it is the filtered noise that needs it.
    Buffer b = MakeLoop(seconds, [&](int i) {
        float v = 0, w = 1;
        for (float p : partials) {
            // Each partial swells between 0.4 and 1 of its weight at its own slow rate, which
            // keeps the drone moving. The weights drop by 0.7 at each step, so the first pitch
            // listed is the strongest.
            v += w * Partial(i, seconds, p) * (0.7f + 0.3f * Partial(i, seconds, 0.25f + p * 0.001f));
            w *= 0.7f;
        }
        // The gain moves between 1 - pulseDepth and 1: a depth of 0.9 pumps between 0.1 and 1,
        // while 0.3 only breathes.
        float pulse = 1 - pulseDepth * (0.5f + 0.5f * Partial(i, seconds, pulseHz));
        return v * 0.3f * pulse + noiseAmt * lp.Low(nz.White(), noiseCut);
    });
    Normalize(b, 0.55f);
    return b;
}

Buffer Wind(uint64_t seed, float seconds, float centre, float gust) {
    Noise nz(seed);
    Svf bp, bp2;
    Buffer b = MakeLoop(seconds, [&](int i) {
        // One gust value from 0 to 1 drives both the band's centre and its loudness, so stronger
        // wind also sounds higher. With a centre of 500 Hz the band moves between 350 and 650 Hz
        // while its gain goes from 0.4 to 1.
        float mod = 0.5f + 0.5f * Partial(i, seconds, gust);
        float x = nz.White();
        return bp.Band(x, centre * (0.7f + 0.6f * mod), 3) * (0.4f + 0.6f * mod) + 0.3f * bp2.Low(x, 150);
    });
    Normalize(b, 0.5f);
    return b;
}

// The name is the stem of the written WAV file, so changing it renames the asset. It is a bare
// pointer, filled from string literals, and must outlive the list.
struct Sound {
    const char* name;
    Buffer data;
};


// A far crack and a long rolling rumble: low-passed noise swelling and dying in waves.
Buffer Thunder(uint64_t seed, float seconds) {
    Noise nz(seed);
    Svf lp, lp2, crack;
    Buffer b(Frames(seconds));
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        float t = T(i), u = t / seconds;
        // Two slow sines multiplied give uneven waves between 0.1 and 1 instead of a regular
        // pulse. The decay follows u and not t, so a longer clip rolls for longer and still ends
        // near 4% of its level.
        float roll = (0.55f + 0.45f * std::sin(kTwoPi * 0.9f * t) * std::sin(kTwoPi * 0.37f * t)) * std::exp(-u * 3.2f);
        float swell = std::min(1.f, t / 0.25f);
        float rumble = lp2.Low(lp.Low(nz.White(), 160), 90) * roll * swell;
        float snap = crack.Low(nz.White(), 1800) * std::exp(-t * 9) * 0.35f;
        // Low-passing at 160 and then 90 Hz removes most of the noise's energy, so the rumble is
        // raised threefold to stand beside the snap.
        b[i] = rumble * 3 + snap;
    }
    Normalize(b, 0.85f);
    EdgeFades(b, 0.05f);
    return b;
}

// Breaking glass: a bright burst, then scattered tinkles ringing at high pitches.
Buffer GlassBreak(uint64_t seed, float seconds) {
    Noise nz(seed);
    Svf hp, ring;
    Buffer b(Frames(seconds));
    // A negative tinkleT means that nothing has rung yet, which keeps the tinkle silent for the
    // first 40 ms.
    float nextTinkle = 0.04f, tinkleT = -1, tinkleF = 3000;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        float t = T(i);
        float burst = hp.High(nz.White(), 2500) * std::exp(-t * 14);
        if (t >= nextTinkle) {
            tinkleT = t;
            tinkleF = 2600 + 3400 * (0.5f + 0.5f * nz.White());
            // The gaps widen as the pieces settle: 30 to 120 ms near the start, and up to 390 ms
            // after one second. Only one tinkle sounds at a time, since the new start time and
            // pitch replace the old ones.
            nextTinkle = t + 0.03f + 0.09f * (0.5f + 0.5f * nz.White()) * (1 + 3 * t);
        }
        float tinkle = tinkleT >= 0 ? std::sin(kTwoPi * tinkleF * (t - tinkleT)) * std::exp(-(t - tinkleT) * 45) : 0;
        // Tinkle pitches run from 2600 to 6000 Hz, but the filter's centre stops at its 3528 Hz
        // cap. The direct tinkle term keeps the higher ones audible at their own pitch.
        b[i] = burst + 0.45f * ring.Band(tinkle + 0.05f * nz.White(), tinkleF, 12) + 0.3f * tinkle * std::exp(-t * 2);
    }
    Normalize(b, 0.75f);
    EdgeFades(b);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    // Anything that begins with a dash, a request for help included, is answered with the usage
    // text instead of becoming a directory name.
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: soundsynth [OUTPUT_DIR]   (default: content/audio)\n");
        return 2;
    }
    std::string dir = argc > 1 ? argv[1] : engine::Content::Path("audio");
    std::filesystem::create_directories(dir);
    // Each generator builds its own noise and filters from its arguments, so adding or reordering
    // entries leaves the bytes of the other sounds unchanged. Changing a seed changes only that
    // sound.
    std::vector<Sound> sounds;
    sounds.push_back({"footstep_1", Footstep(1, 900)});
    sounds.push_back({"footstep_2", Footstep(2, 1100)});
    sounds.push_back({"footstep_3", Footstep(3, 800)});
    sounds.push_back({"door_open", Creak(10, 1.3f, 180, 120)});
    sounds.push_back({"door_close", Thud(11, 0.6f, 55, 1200, 9)});
    sounds.push_back({"door_locked", Thud(12, 0.35f, 120, 2500, 20)});
    sounds.push_back({"item_take", Blip(0.16f, 500, 1100)});
    sounds.push_back({"item_drop", Thud(13, 0.35f, 140, 1800, 16)});
    sounds.push_back({"boss_laugh", Laugh(20)});
    sounds.push_back({"call_lily", Call(22)});
    sounds.push_back({"boss_step", Thud(21, 0.5f, 38, 500, 7)});
    sounds.push_back({"jumpscare_sting_1", Sting(30, 110)});
    sounds.push_back({"jumpscare_sting_2", Sting(31, 146.8f)});
    sounds.push_back({"hint_chime", Chime()});
    sounds.push_back({"gun_shot", Shot(40, 90)});
    sounds.push_back({"gun_shot_special", Shot(41, 60)});
    sounds.push_back({"gun_reload", Clicks(42, 0.45f, {0.0f, 0.2f}, 2100)});
    sounds.push_back({"gun_empty", Clicks(43, 0.15f, {0.0f}, 2600)});
    // The three background and ambience tracks with chords differ mainly in their partials and
    // pulse: the rates are chosen so that at least one whole pulse fits the loop, as with 0.125 Hz
    // over 8 s.
    sounds.push_back({"bg_main_menu", Track(50, 8, {55, 82.5f, 110, 164.8f}, 0.05f, 600, 0.5f, 0.3f)});
    sounds.push_back({"bg_night_ambient", Track(51, 8, {41.2f, 61.7f, 98}, 0.2f, 300, 0.25f, 0.5f)});
    sounds.push_back({"bg_gameplay_ambience", Track(52, 8, {36.7f, 55, 77.8f}, 0.12f, 450, 0.125f, 0.4f)});
    sounds.push_back({"bg_horror_ambience_loop", Track(53, 8, {46.2f, 49, 69.3f, 98}, 0.1f, 800, 0.75f, 0.6f)});
    sounds.push_back({"bg_boss_chase", Track(54, 8, {55, 58.3f, 110, 116.5f}, 0.15f, 1500, 2.5f, 0.9f)});
    sounds.push_back({"amb_house", Wind(60, 6, 500, 0.33f)});
    sounds.push_back({"amb_basement", Track(61, 6, {30.9f, 46.2f}, 0.25f, 200, 0.166f, 0.3f)});
    sounds.push_back({"amb_outdoor_wind", Wind(62, 6, 900, 0.5f)});
    sounds.push_back({"thunder", Thunder(70, 4.5f)});
    sounds.push_back({"glass_break", GlassBreak(71, 1.4f)});
    size_t total = 0;
    for (auto& s : sounds) {
        auto clip = engine::AudioClip::Create(s.name, 1, kRate, s.data);
        auto bytes = engine::AudioClip::EncodeWav16(*clip);
        std::string path = dir + "/" + s.name + ".wav";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "soundsynth: cannot write %s\n", path.c_str());
            return 1;
        }
        total += bytes.size();
    }
    std::printf("soundsynth: %zu sounds, %zu bytes in %s\n", sounds.size(), total, dir.c_str());
    return 0;
}
