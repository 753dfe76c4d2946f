/*
 * Turns the reference walkthrough from JSON into an ordered list of steps plus a table of cutscene
 * ids and component names. Load fetches the text and hands it to Parse, which checks each step
 * before keeping it and turns a thrown error into a false result with the reason.
 * CutsceneComponent then searches the table that Parse filled.
 */
#include "game/devtools/Walkthrough.h"

#include <exception>

#include "engine/assets/Content.h"
#include "engine/core/Value.h"

namespace Assets::Scripts::DevTools {

namespace {
// A missing key and a value that is not a string both read as empty, so Parse can test a field
// with empty() alone.
std::string Str(const engine::Value& v, const char* key) {
    const engine::Value* f = v.Find(key);
    return f && f->IsString() ? f->AsString() : std::string();
}
}  // namespace

bool Walkthrough::Load(std::string* why) {
    std::string text;
    if (!engine::Content::Read("design/walkthrough.json", text)) {
        if (why) *why = "cannot read content/design/walkthrough.json";
        return false;
    }
    return Parse(text, why);
}

bool Walkthrough::Parse(const std::string& text, std::string* why) {
    // Emptied first, so that a second Parse replaces the old walkthrough and does not add to it.
    steps_.clear();
    cutscenes_.clear();
    try {
        engine::Value doc = engine::Value::Parse(text);
        const engine::Value& steps = doc["steps"];
        if (!steps.IsArray()) throw std::runtime_error("no \"steps\" list");
        for (size_t i = 0; i < steps.size(); ++i) {
            const engine::Value& s = steps[i];
            WalkStep w;
            w.number = static_cast<int>(i) + 1;
            w.scene = Str(s, "scene");
            w.action = Str(s, "action");
            w.object = Str(s, "object");
            w.item = Str(s, "item");
            w.code = Str(s, "code");
            w.to = Str(s, "to");
            w.note = Str(s, "note");
            if (const engine::Value* q = s.Find("quest"); q && q->IsNumber()) w.quest = static_cast<int>(q->AsInt());
            if (w.scene.empty() || w.action.empty() || w.object.empty())
                throw std::runtime_error("step " + std::to_string(w.number) + " lacks its scene, action or object");
            if (w.action == "changeScene" && w.to.empty())
                throw std::runtime_error("step " + std::to_string(w.number) + " changes scene to nowhere");
            steps_.push_back(std::move(w));
        }
        const engine::Value& cs = doc["cutscenes"];
        // A value that is not an array leaves the table empty without failing the parse.
        for (size_t i = 0; cs.IsArray() && i < cs.size(); ++i)
            cutscenes_.emplace_back(Str(cs[i], "id"), Str(cs[i], "component"));
    } catch (const std::exception& e) {
        // One bad step rejects the list: if step 5 fails, the four already stored go too.
        steps_.clear();
        if (why) *why = std::string("walkthrough: ") + e.what();
        return false;
    }
    if (steps_.empty()) {
        if (why) *why = "walkthrough: no steps";
        return false;
    }
    return true;
}

std::string Walkthrough::CutsceneComponent(const std::string& id) const {
    for (const auto& [i, c] : cutscenes_)
        if (i == id) return c;
    return {};
}

}  // namespace Assets::Scripts::DevTools
