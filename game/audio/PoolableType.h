#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Fields.h"

namespace Tallowby::PoolSystem {

// Keys a pool. Only its identity matters (and its name, which names a pool's holder).
class PoolableType {
public:
    static constexpr const char* kAssetType = "PoolableType";
    std::string name;
    std::string assetName;  // what it was loaded or made as; scene files refer to it by this
    void Describe(engine::Fields& f) { f.Field("name", name); }

    // An asset made in code, found by name like a loaded one.
    static std::shared_ptr<PoolableType> Create(const std::string& name);
};

namespace detail {
// Live assets of one kind by name, so a copied component points at the same asset.
template <class T>
std::map<std::string, std::weak_ptr<T>>& LiveAssets() {
    static std::map<std::string, std::weak_ptr<T>> m;
    return m;
}
template <class T>
std::shared_ptr<T> FindOrLoadAsset(const std::string& name) {
    auto& live = LiveAssets<T>();
    if (auto it = live.find(name); it != live.end())
        if (auto p = it->second.lock()) return p;
    auto p = engine::Resources::Load<T>(name);
    if (p) {
        if (p->name.empty()) p->name = name;
        p->assetName = name;
        live[name] = p;
    }
    return p;
}
template <class T>
std::shared_ptr<T> MakeAsset(const std::string& name) {
    auto p = std::make_shared<T>();
    p->name = name;
    p->assetName = name;
    LiveAssets<T>()[name] = p;
    return p;
}

// Scene files name these assets by name.
template <class T>
struct AssetByNameCodec {
    static engine::Value Encode(const std::shared_ptr<T>& v, engine::EncodeContext&) {
        return v ? engine::Value(v->assetName) : engine::Value();
    }
    static void Decode(const engine::Value& v, std::shared_ptr<T>& out, engine::DecodeContext&) {
        if (v.IsNull() || (v.IsString() && v.AsString().empty())) {
            out.reset();
            return;
        }
        auto p = FindOrLoadAsset<T>(v.AsString());
        if (!p) throw std::runtime_error("no " + std::string(T::kAssetType) + " asset '" + v.AsString() + "'");
        out = std::move(p);
    }
    static const char* Kind() { return "asset"; }
};
}  // namespace detail

}  // namespace Tallowby::PoolSystem

template <>
struct engine::FieldCodec<std::shared_ptr<Tallowby::PoolSystem::PoolableType>>
    : Tallowby::PoolSystem::detail::AssetByNameCodec<Tallowby::PoolSystem::PoolableType> {};
