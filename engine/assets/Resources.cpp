/*
 * Supplies the untyped half of configuration loading. On a cache miss the Load template calls
 * ReadAsset, decodes the fields it returns and caches the object only if no error came up.
 * Problems are logged and lead to an empty result, so a failed asset is read again on the next
 * call.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/Content.h"
#include "engine/core/Log.h"

namespace engine {

// The pointers carry no type; the type name in Load's key makes the cast back correct. There is no
// lock.
std::unordered_map<std::string, std::shared_ptr<void>>& Resources::Cache() {
    static std::unordered_map<std::string, std::shared_ptr<void>> c;
    return c;
}

bool Resources::ReadAsset(const std::string& name, const std::string& type, Value& fields) {
    if (!Content::IsSafeName(name)) return false;
    std::string path = Content::Path("config/" + name + ".json");
    std::string text;
    if (!Content::Read("config/" + name + ".json", text)) return false;
    Value v;
    try {
        v = Value::Parse(text);
    } catch (const std::exception& e) {
        Debug::LogError(path + ": " + e.what());
        return false;
    }
    // Valid JSON of the wrong shape says what is wrong, not just "not found".
    auto wrong = [&](const std::string& why) {
        Debug::LogError(path + ": " + why);
        return false;
    };
    if (!v.IsObject()) return wrong("not a JSON object (expected a \"" + type + "\" asset)");
    const Value* t = v.Find("type");
    if (!t) return wrong("field 'type' is missing (expected \"" + type + "\")");
    if (!t->IsString()) return wrong("field 'type' is not a string (expected \"" + type + "\")");
    if (t->AsString() != type)
        return wrong("field 'type' is \"" + t->AsString() + "\", not \"" + type + "\"");
    // Erased so the decoder sees only the asset's own fields. t points into v and must not be used
    // from here on.
    v.Erase("type");
    fields = std::move(v);
    return true;
}

void Resources::ReportErrors(const std::string& name, const std::vector<std::string>& errors) {
    for (auto& e : errors) Debug::LogError("content/config/" + name + ".json: " + e);
}

}  // namespace engine
