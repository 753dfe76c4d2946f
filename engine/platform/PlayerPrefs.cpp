/*
 * Keeps typed settings in memory and mirrors them to one JSON file. All access goes through a
 * single process-wide Store, which Loaded fills from disk on first use. Setters and deletions only
 * mark the store dirty; Save writes the whole map, and SaveAtEndOfFrame adds a growing delay after
 * failures. Nothing here takes a lock, so calls must not overlap between threads.
 */
#include "engine/platform/PlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

// Only the field named by kind carries a value; the others keep their defaults.
struct Entry {
    PlayerPrefs::Kind kind = PlayerPrefs::Kind::None;
    int32_t i = 0;
    float f = 0;
    std::string s;
};

// The path is fixed at load time, so a later change of home does not redirect saves until Reload.
struct Store {
    bool loaded = false;
    bool dirty = false;
    std::string path;
    std::map<std::string, Entry> entries;
    // The last failed write: its error, and when the frame loop may try again.
    std::string failure;
    double retryAt = 0;
    double backoff = 0;
};

Store& S() {
    static Store s;
    return s;
}

void MoveAside(const std::string& path, const std::string& why) {
    std::string error;
    const std::string aside = MoveAsideUnreadable(path, &error);
    Debug::LogError("Stored settings " + path + " could not be read (" + why + "); " +
                    (aside.empty() ? "could not move it aside (" + error + ")" : "kept as " + aside) +
                    " and starting empty");
}

// Accessors that need the contents come through here. IsDirty, Save and Reload use S() directly,
// so they never cause a read.
Store& Loaded() {
    Store& s = S();
    if (s.loaded) return s;
    // Set before reading, so a missing or damaged file is dealt with once and not again on every
    // access.
    s.loaded = true;
    s.dirty = false;
    s.entries.clear();
    s.path = Paths::PrefsFile();
    std::string text;
    if (!ReadTextFile(s.path, text)) return s;  // no file yet
    try {
        Value v = Value::Parse(text);
        if (!v.IsObject()) throw std::runtime_error("not an object");
        // Filled separately and moved over at the end, so one bad entry rejects the whole file and
        // never leaves half of it loaded.
        std::map<std::string, Entry> read;
        for (auto& [key, e] : v.AsObject()) {
            Entry en;
            const std::string& type = e["type"].AsString();
            const Value& val = e["value"];
            if (type == "int") {
                en.kind = PlayerPrefs::Kind::Int;
                en.i = static_cast<int32_t>(val.AsInt());
            } else if (type == "float") {
                en.kind = PlayerPrefs::Kind::Float;
                en.f = val.AsFloat();
            } else if (type == "string") {
                en.kind = PlayerPrefs::Kind::String;
                en.s = val.AsString();
            } else {
                // Handled by the catch below like a parse error, which sets the file aside.
                throw std::runtime_error("key '" + key + "' has unknown type '" + type + "'");
            }
            read[key] = std::move(en);
        }
        s.entries = std::move(read);
    } catch (const std::exception& e) {
        s.entries.clear();
        // Moving the file away keeps the next save from overwriting data that might still be
        // recovered by hand.
        MoveAside(s.path, e.what());
    }
    return s;
}

void Put(const std::string& key, Entry e) {
    Store& s = Loaded();
    // Replaces the entry whatever its earlier kind, so a key can change from int to string. The
    // store becomes dirty even if the value is the same.
    s.entries[key] = std::move(e);
    s.dirty = true;
}

}  // namespace

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().entries.count(key) > 0; }

PlayerPrefs::Kind PlayerPrefs::GetKind(const std::string& key) {
    auto& e = Loaded().entries;
    auto it = e.find(key);
    return it == e.end() ? Kind::None : it->second.kind;
}

int PlayerPrefs::GetInt(const std::string& key, int d) {
    auto& e = Loaded().entries;
    auto it = e.find(key);
    // No conversion between kinds: GetInt on a key stored as a float returns the default, and so
    // do the other getters on a mismatch.
    return it != e.end() && it->second.kind == Kind::Int ? it->second.i : d;
}

float PlayerPrefs::GetFloat(const std::string& key, float d) {
    auto& e = Loaded().entries;
    auto it = e.find(key);
    return it != e.end() && it->second.kind == Kind::Float ? it->second.f : d;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    auto& e = Loaded().entries;
    auto it = e.find(key);
    return it != e.end() && it->second.kind == Kind::String ? it->second.s : d;
}

void PlayerPrefs::SetInt(const std::string& key, int v) {
    Entry e;
    e.kind = Kind::Int;
    e.i = v;
    Put(key, std::move(e));
}

void PlayerPrefs::SetFloat(const std::string& key, float v) {
    Entry e;
    e.kind = Kind::Float;
    e.f = v;
    Put(key, std::move(e));
}

void PlayerPrefs::SetString(const std::string& key, const std::string& v) {
    Entry e;
    e.kind = Kind::String;
    e.s = v;
    Put(key, std::move(e));
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = Loaded();
    // Deleting an absent key changes nothing and so causes no write.
    if (s.entries.erase(key)) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Store& s = Loaded();
    // Checked before clearing, since afterwards the map is always empty.
    if (!s.entries.empty()) s.dirty = true;
    s.entries.clear();
}

std::vector<std::string> PlayerPrefs::Keys() {
    std::vector<std::string> out;
    for (auto& [k, e] : Loaded().entries) out.push_back(k);
    return out;
}

bool PlayerPrefs::IsDirty() { return S().loaded && S().dirty; }

bool PlayerPrefs::Save() {
    Store& s = S();
    // An unloaded store cannot hold changes, so there is nothing to write and that counts as
    // success.
    if (!s.loaded || !s.dirty) return true;
    Value doc = Value::MakeObject();
    for (auto& [k, e] : s.entries) {
        Value item = Value::MakeObject();
        switch (e.kind) {
            case Kind::Int:
                item.Set("type", "int");
                item.Set("value", Value(static_cast<int64_t>(e.i)));
                break;
            case Kind::Float:
                item.Set("type", "float");
                // JSON has no NaN or infinity; such a value is stored as 0.
                item.Set("value", Value(std::isfinite(e.f) ? e.f : 0.f));
                break;
            case Kind::String:
                item.Set("type", "string");
                item.Set("value", e.s);
                break;
            // Continues the enclosing for loop, so an entry without a kind is left out of the
            // file.
            case Kind::None: continue;
        }
        doc.Set(k, item);
    }
    std::string error;
    // On failure dirty stays set and the entries stay in memory, so a later attempt writes
    // everything.
    if (!WriteFileAtomic(s.path, doc.Dump(2) + "\n", &error)) {
        // The text is compared with the last failure, so a full disk is logged once, not on every
        // retry.
        if (error != s.failure) Debug::LogError("Stored settings not saved: " + error);
        s.failure = error;
        // Successive failures wait 1, 2, 4, 8, 16, 32 and then 60 seconds.
        s.backoff = s.backoff <= 0 ? 1.0 : std::min(s.backoff * 2, 60.0);
        s.retryAt = Time::unscaledTime + s.backoff;
        return false;
    }
    if (!s.failure.empty()) Debug::Log("Stored settings saved again to " + s.path);
    s.failure.clear();
    s.backoff = 0;
    s.dirty = false;
    return true;
}

void PlayerPrefs::SaveAtEndOfFrame() {
    Store& s = S();
    if (!s.loaded || !s.dirty) return;
    // Holds back only this frame-loop path; a direct Save tries at once whatever the delay.
    if (!s.failure.empty() && Time::unscaledTime < s.retryAt) return;
    Save();
}

void PlayerPrefs::Reload() {
    // Unsaved changes are dropped, so call Save first if they matter. The path is worked out again
    // on the next access.
    Store& s = S();
    s.loaded = false;
    s.dirty = false;
    s.entries.clear();
    s.failure.clear();
    s.backoff = 0;
    s.retryAt = 0;
}

}  // namespace engine
