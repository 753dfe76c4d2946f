#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class AnimationClip;

enum class TimelineTrackType { Activation, Animation, Transform, Audio, Signal, Subtitle };

// A stretch of a track: an activation span, an animation clip or a sound.
struct TimelineItem {
    float start = 0;
    float duration = -1;  // -1: the clip's own length (animation, audio)
    std::string clip;     // animation or audio clip name
    float speed = 1;
    bool loop = false;
    float volume = 1;
    std::string group;  // mixer group; empty: Master
    float spatialBlend = 0;
};

// A call of PATH#Component.Operation at a time.
struct TimelineSignal {
    float time = 0;
    std::string path;  // object path; "~" or "~/Child" is relative to the director's object
    std::string component;
    std::string operation;
    std::vector<Value> arguments;  // "argument" (one) or "arguments" (a list)
};

struct SubtitleEntry {
    float start = 0;
    float duration = 0;
    std::string term;  // localisation key
    bool Covers(double t) const { return t >= start && t < start + duration; }
};

enum class ActivationPostPlayback { LeaveAsIs, Active, Inactive, Revert };

struct TimelineTrack {
    std::string name;
    TimelineTrackType type = TimelineTrackType::Activation;
    std::string binding;  // object path; the director may override it by track name
    std::vector<TimelineItem> items;
    std::vector<TimelineSignal> signals;
    std::vector<SubtitleEntry> subtitles;
    std::shared_ptr<AnimationClip> path;  // transform track: keyed poses as a clip on the bound object
    ActivationPostPlayback postPlayback = ActivationPostPlayback::LeaveAsIs;
};

// A timeline from content/timelines/NAME.json.
class TimelineAsset {
public:
    std::string name;
    float duration = 0;
    std::vector<TimelineTrack> tracks;

    // On failure returns null and sets error, which starts with label.
    static std::shared_ptr<TimelineAsset> Parse(const std::string& name, const std::string& label,
                                                std::string_view text, std::string& error);
};

class TimelineAssets {
public:
    // Read once; null (and a logged error naming the file) when missing or damaged.
    static std::shared_ptr<const TimelineAsset> Get(const std::string& name);
    static void ClearCache();
};

}  // namespace engine
