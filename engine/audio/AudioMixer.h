#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixerGroup {
public:
    std::string name;
    AudioMixerGroup* parent = nullptr;
    std::string volumeParameter;  // exposed parameter that sets this group's volume, or empty
    float volumeDb = 0;           // used when no parameter drives it
};

// The game's mixer: groups in a tree (Master at the root) and exposed parameters
// in decibels. Read from content/audio/mixer.json; a built-in layout (Master,
// Music, Sound with parameters "Music" and "Sound") serves when it is absent.
class AudioMixer {
public:
    static constexpr float kMinDb = -80.0f;  // at or below this a group is silent

    static AudioMixer& Main();
    // Rebuilds from content (tests, a new content root).
    static void Reload();
    // A mixer from the text of a mixer file; the built-in layout (and a logged error
    // naming `source`) when the text is not a usable one.
    static std::unique_ptr<AudioMixer> FromText(const std::string& text, const std::string& source);

    // False when no exposed parameter has that name. Values are clamped to [-80, 20] dB;
    // NaN becomes -80.
    bool SetFloat(const std::string& name, float db);
    bool GetFloat(const std::string& name, float& db) const;
    bool ClearFloat(const std::string& name);  // back to its default
    std::vector<std::string> ExposedParameters() const;

    AudioMixerGroup* FindGroup(const std::string& name) const;
    AudioMixerGroup* master() const { return groups_.empty() ? nullptr : groups_.front().get(); }
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return groups_; }
    // Linear gain of a group: its volume times its parents' (nullptr means Master).
    float GroupGain(const AudioMixerGroup* group) const;

    static float DbToLinear(float db);
    static float LinearToDb(float linear);  // 0 gives kMinDb

private:
    struct Param {
        std::string name;
        float value;
        float defaultValue;
    };
    void BuildDefault();
    float GroupDb(const AudioMixerGroup* g) const;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Param> params_;
};

}  // namespace engine
