#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/cutscenes/Sub.h"

namespace Assets::Scripts {

// A subtitle track: its lines in order. A configuration asset
// (content/config/NAME.json with "type": "SubData"), or built from a timeline's
// text track.
class SubData {
public:
    static constexpr const char* kAssetType = "SubData";
    std::vector<Sub> subs;

    void Describe(engine::Fields& f) { f.Field("subs", subs); }
    // The asset by name; null (and a logged error naming it) when missing or unreadable.
    static std::shared_ptr<SubData> Load(const std::string& name);
};

}  // namespace Assets::Scripts

// Scene files name a track by its asset name, or write its lines in place.
template <>
struct engine::FieldCodec<std::shared_ptr<Assets::Scripts::SubData>> {
    static Value Encode(const std::shared_ptr<Assets::Scripts::SubData>& v, EncodeContext& c) {
        return v ? EncodeDescribed(*v, c) : Value();
    }
    static void Decode(const Value& v, std::shared_ptr<Assets::Scripts::SubData>& out, DecodeContext& c) {
        out.reset();
        if (v.IsNull() || (v.IsString() && v.AsString().empty())) return;
        if (v.IsString()) {
            out = Assets::Scripts::SubData::Load(v.AsString());
            if (!out) throw std::runtime_error("no subtitle track '" + v.AsString() + "'");
            return;
        }
        auto p = std::make_shared<Assets::Scripts::SubData>();
        DecodeDescribed(v, *p, c);
        out = std::move(p);
    }
    static const char* Kind() { return "subtitles"; }
};
