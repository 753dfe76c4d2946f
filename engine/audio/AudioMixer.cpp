/*
 * Builds the group tree and its decibel parameters from JSON text or from a built-in layout, and
 * turns them into linear gains. Main creates the shared mixer on first use through Reload, which
 * fills it by FromText or BuildDefault. Code then changes levels in the parameter list, and
 * GroupGain reads them back through GroupDb while it walks from a group up to the root. The first
 * group in the list is the root, so a parent has to be added before its children.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"

namespace engine {

namespace {
std::unique_ptr<AudioMixer>& Slot() {
    static std::unique_ptr<AudioMixer> m;
    return m;
}
}  // namespace

AudioMixer& AudioMixer::Main() {
    auto& m = Slot();
    if (!m) Reload();
    return *m;
}

namespace {
// Levels from a file follow the same rule as levels set at run time.
float ClampDb(float db) {
    // NaN is tested first because std::clamp would hand it back unchanged: both of its comparisons
    // are false for NaN.
    return std::isnan(db) ? AudioMixer::kMinDb : std::clamp(db, AudioMixer::kMinDb, 20.0f);
}
}  // namespace

std::unique_ptr<AudioMixer> AudioMixer::FromText(const std::string& text, const std::string& source) {
    auto m = std::make_unique<AudioMixer>();
    bool built = false;
    try {
        Value v = Value::Parse(text);
        for (const Value& g : v["groups"].AsArray()) {
            auto group = std::make_unique<AudioMixerGroup>();
            group->name = g["name"].AsString();
            if (g["parent"].IsString()) {
                // Searches only the groups added so far, so a parent must stand earlier in the
                // file than its children. This also keeps cycles out of the tree, on which the
                // walk in GroupGain would never end.
                group->parent = m->FindGroup(g["parent"].AsString());
                if (!group->parent) throw std::runtime_error("group '" + group->name + "': unknown parent");
            } else if (!m->groups_.empty()) {
                // A group that names no parent hangs under the first one; the first itself keeps a
                // null parent and ends every upward walk.
                group->parent = m->groups_.front().get();
            }
            if (g["volumeParameter"].IsString()) group->volumeParameter = g["volumeParameter"].AsString();
            if (g["volume"].IsNumber()) group->volumeDb = ClampDb(g["volume"].AsFloat());
            m->groups_.push_back(std::move(group));
        }
        if (const Value* ps = v.Find("parameters"))
            for (auto& [name, def] : ps->AsObject()) {
                const float db = ClampDb(def.AsFloat());
                // The file's level is stored as both current value and default, so ClearFloat
                // returns to it.
                m->params_.push_back({name, db, db});
            }
        // A parameter that a group names but the file doesn't declare is added at 0 dB, so
        // SetFloat can find it. From then on it overrides the group's own volume.
        for (auto& g : m->groups_)
            if (!g->volumeParameter.empty()) {
                bool known = false;
                for (auto& p : m->params_) known |= p.name == g->volumeParameter;
                if (!known) m->params_.push_back({g->volumeParameter, 0, 0});
            }
        built = !m->groups_.empty();
    } catch (const std::exception& e) {
        Debug::LogError(source + ": " + e.what() + " (using the built-in mixer)");
        // Drops whatever was read before the error. built is set as the last step of the try
        // block, so it is still false here and BuildDefault fills the fresh mixer.
        m = std::make_unique<AudioMixer>();
    }
    if (!built) m->BuildDefault();
    return m;
}

void AudioMixer::Reload() {
    std::string path = Content::Path("audio/mixer.json");
    std::string text;
    std::unique_ptr<AudioMixer> m;
    if (Content::Read("audio/mixer.json", text)) {
        m = FromText(text, path);
    } else {
        m = std::make_unique<AudioMixer>();
        m->BuildDefault();
    }
    // Sources hold plain pointers to groups: an old mixer is kept, not freed.
    static std::vector<std::unique_ptr<AudioMixer>> retired;
    if (Slot()) retired.push_back(std::move(Slot()));
    Slot() = std::move(m);
}

void AudioMixer::BuildDefault() {
    groups_.clear();
    params_.clear();
    auto add = [&](const char* name, AudioMixerGroup* parent, const char* param) {
        auto g = std::make_unique<AudioMixerGroup>();
        g->name = name;
        g->parent = parent;
        if (param) {
            g->volumeParameter = param;
            params_.push_back({param, 0, 0});
        }
        groups_.push_back(std::move(g));
        return groups_.back().get();
    };
    AudioMixerGroup* master = add("Master", nullptr, nullptr);
    add("Music", master, "Music");
    add("Sound", master, "Sound");
}

bool AudioMixer::SetFloat(const std::string& name, float db) {
    if (std::isnan(db)) db = kMinDb;
    db = std::clamp(db, kMinDb, 20.0f);
    for (auto& p : params_)
        if (p.name == name) {
            p.value = db;
            return true;
        }
    return false;
}

bool AudioMixer::GetFloat(const std::string& name, float& db) const {
    for (auto& p : params_)
        if (p.name == name) {
            db = p.value;
            return true;
        }
    return false;
}

bool AudioMixer::ClearFloat(const std::string& name) {
    for (auto& p : params_)
        if (p.name == name) {
            p.value = p.defaultValue;
            return true;
        }
    return false;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> out;
    for (auto& p : params_) out.push_back(p.name);
    return out;
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
    for (auto& g : groups_)
        if (g->name == name) return g.get();
    return nullptr;
}

// The parameter wins over volumeDb, which counts only when no parameter is named or this mixer has
// none by that name. The lookup is by name, so a group kept from a retired mixer still follows the
// current levels.
float AudioMixer::GroupDb(const AudioMixerGroup* g) const {
    if (!g->volumeParameter.empty()) {
        float db;
        if (GetFloat(g->volumeParameter, db)) return db;
    }
    return g->volumeDb;
}

// Multiplies linear gains up the parent chain: a group at -20 dB under a parent at -20 dB gives
// 0.1 * 0.1 = 0.01. One silent group on the way makes the result exactly 0.
float AudioMixer::GroupGain(const AudioMixerGroup* group) const {
    if (!group) group = master();
    float gain = 1;
    for (const AudioMixerGroup* g = group; g; g = g->parent) {
        float db = GroupDb(g);
        if (db <= kMinDb) return 0;
        gain *= DbToLinear(db);
    }
    return gain;
}

// 20 dB gives 10 and -20 dB gives 0.1. The floor returns a true 0 instead of the 0.0001 that the
// formula yields at -80.
float AudioMixer::DbToLinear(float db) { return db <= kMinDb ? 0.f : std::pow(10.f, db / 20.f); }
float AudioMixer::LinearToDb(float linear) {
    // Written as a negated comparison so that NaN lands here together with zero and negative
    // values, before log10 sees them.
    if (!(linear > 0)) return kMinDb;
    return std::max(kMinDb, 20.f * std::log10(linear));
}

}  // namespace engine
