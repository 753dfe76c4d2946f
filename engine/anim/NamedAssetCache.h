#pragma once
#include <cctype>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Content.h"
#include "engine/core/Log.h"

namespace engine {

// Content assets looked up by plain name ("anim/NAME.json" and the like): each file is read
// and parsed once, through the packs first, and a missing or bad one is reported once.
template <class T>
class NamedAssetCache {
public:
    // folder: the content folder; kind: how errors name the asset ("animation clip").
    NamedAssetCache(const char* folder, const char* kind) : folder_(folder), kind_(kind) {}

    std::shared_ptr<const T> Get(const std::string& name) {
        if (auto it = cache_.find(name); it != cache_.end()) return it->second;
        std::shared_ptr<const T> asset;
        const std::string relative = folder_ + "/" + name + ".json";
        const std::string label = "content/" + relative;
        if (!Content::IsSafeName(name)) {
            std::string what = kind_;
            if (!what.empty()) what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
            Debug::LogError(what + " name '" + name + "' is not a plain file name");
        } else {
            std::string text;
            if (!Content::Read(relative, text)) {
                Debug::LogError(label + ": " + kind_ + " not found");
            } else {
                std::string error;
                asset = T::Parse(name, label, text, error);
                if (!asset) Debug::LogError(error);
            }
        }
        cache_[name] = asset;
        return asset;
    }
    void Clear() { cache_.clear(); }

private:
    std::string folder_, kind_;
    std::map<std::string, std::shared_ptr<const T>> cache_;
};

}  // namespace engine
