#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Fields.h"

namespace engine {

// Configuration assets: content/config/NAME.json, {"type": "TypeName", ...fields}.
class Resources {
public:
    // The asset, or empty when the file is missing, malformed or of another type.
    // The same object is returned on later loads of the same name.
    template <Describable T>
    static std::shared_ptr<T> Load(const std::string& name) {
        auto key = name + "\n" + typeid(T).name();
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        Value fields;
        if (!ReadAsset(name, AssetTypeName<T>(), fields)) return nullptr;
        auto asset = std::make_shared<T>();
        DecodeContext ctx;
        auto errors = DecodeFields([&](Fields& f) { asset->Describe(f); }, fields, ctx);
        if (!errors.empty()) {
            ReportErrors(name, errors);
            return nullptr;
        }
        cache[key] = asset;
        return asset;
    }

    template <class T>
    static std::string AssetTypeName() {
        if constexpr (requires { T::kAssetType; })
            return T::kAssetType;
        else
            return ShortTypeName(typeid(T));
    }

    // Raw read: false when missing, malformed or not of the type; fields gets the other members.
    static bool ReadAsset(const std::string& name, const std::string& type, Value& fields);
    static void ClearCache() { Cache().clear(); }

private:
    static void ReportErrors(const std::string& name, const std::vector<std::string>& errors);
    static std::unordered_map<std::string, std::shared_ptr<void>>& Cache();
};

}  // namespace engine
