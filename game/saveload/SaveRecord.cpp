#include "game/saveload/SaveRecord.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Assets::Scripts {

using engine::Value;

// Room for a typical record up front: records are built field by field on every save.
// Ten members still fit the allocator's fast per-thread cache.
SaveRecord::SaveRecord() {
    Value::Object members;
    members.reserve(10);
    value_ = Value(std::move(members));
}

SaveRecord::SaveRecord(Value v) : value_(v.IsObject() ? std::move(v) : Value()) {}

SaveRecord SaveRecord::Null() { return SaveRecord(Value()); }

SaveRecord& SaveRecord::SetValue(std::string_view key, Value v) {
    if (!value_.IsObject()) value_ = Value::MakeObject();
    value_.Set(key, std::move(v));
    return *this;
}

// JSON has no NaN or infinity: such a float is written, and kept here, as null,
// so the record in memory reads the same as the one in the file.
static Value FloatValue(float f) { return std::isfinite(f) ? Value(f) : Value(); }

SaveRecord& SaveRecord::Set(std::string_view key, float v) { return SetValue(key, FloatValue(v)); }

SaveRecord& SaveRecord::Set(std::string_view key, const std::optional<std::string>& v) {
    return SetValue(key, v ? Value(*v) : Value());
}

SaveRecord& SaveRecord::SetStringOrNull(std::string_view key, const std::string& v) {
    return SetValue(key, v.empty() ? Value() : Value(v));
}

SaveRecord& SaveRecord::Set(std::string_view key, const engine::Vector3& v) {
    Value::Object o;
    o.reserve(3);
    o.emplace_back("x", FloatValue(v.x));
    o.emplace_back("y", FloatValue(v.y));
    o.emplace_back("z", FloatValue(v.z));
    return SetValue(key, Value(std::move(o)));
}

SaveRecord& SaveRecord::Set(std::string_view key, const std::vector<std::string>& v) {
    Value::Array a;
    a.reserve(v.size());
    for (auto& s : v) a.emplace_back(s);
    return SetValue(key, Value(std::move(a)));
}

SaveRecord& SaveRecord::Set(std::string_view key, const std::vector<int>& v) {
    Value::Array a;
    a.reserve(v.size());
    for (int i : v) a.emplace_back(i);
    return SetValue(key, Value(std::move(a)));
}

void SaveRecord::MissingField(std::string_view key) {
    throw std::runtime_error("save record has no field '" + std::string(key) + "'");
}

namespace {
[[noreturn]] void Mismatch(std::string_view key, const char* want, const Value& v) {
    throw std::runtime_error("save record field '" + std::string(key) + "': expected " + want + ", got " +
                             v.TypeName());
}
int ToInt(std::string_view key, const Value& v) {
    if (v.IsBool()) return v.AsBool() ? 1 : 0;
    if (!v.IsNumber()) Mismatch(key, "an integer", v);
    double d = v.AsDouble();
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
        Mismatch(key, "a 32-bit integer", v);
    return v.IsInt() ? static_cast<int>(v.AsInt()) : static_cast<int>(std::lround(d));
}
}  // namespace

template <>
bool SaveRecord::ConvertTo<bool>(std::string_view key, const Value& v) {
    if (v.IsBool()) return v.AsBool();
    if (v.IsNumber()) return v.AsDouble() != 0;
    Mismatch(key, "a bool", v);
}

template <>
int SaveRecord::ConvertTo<int>(std::string_view key, const Value& v) {
    return ToInt(key, v);
}

template <>
float SaveRecord::ConvertTo<float>(std::string_view key, const Value& v) {
    if (!v.IsNumber()) Mismatch(key, "a number", v);
    return v.AsFloat();
}

template <>
std::string SaveRecord::ConvertTo<std::string>(std::string_view key, const Value& v) {
    if (v.IsString()) return v.AsString();
    Mismatch(key, "a string", v);
}

template <>
engine::Vector3 SaveRecord::ConvertTo<engine::Vector3>(std::string_view key, const Value& v) {
    if (!v.IsObject()) Mismatch(key, "an object with x, y, z", v);
    auto part = [&](const char* n) {
        const Value& c = v[n];
        if (c.IsNull()) return 0.f;  // a non-finite component was written as null
        if (!c.IsNumber()) Mismatch(std::string(key) + "." + n, "a number", c);
        return c.AsFloat();
    };
    return {part("x"), part("y"), part("z")};
}

template <>
engine::DateTime SaveRecord::ConvertTo<engine::DateTime>(std::string_view key, const Value& v) {
    engine::DateTime d;
    if (!v.IsString() || !engine::DateTime::TryParse(v.AsString(), d)) Mismatch(key, "an ISO 8601 date-time", v);
    return d;
}

template <>
std::vector<std::string> SaveRecord::ConvertTo<std::vector<std::string>>(std::string_view key, const Value& v) {
    if (!v.IsArray()) Mismatch(key, "a list", v);
    std::vector<std::string> out;
    out.reserve(v.size());
    for (auto& e : v.AsArray()) out.push_back(e.IsNull() ? std::string() : ConvertTo<std::string>(key, e));
    return out;
}

template <>
std::vector<int> SaveRecord::ConvertTo<std::vector<int>>(std::string_view key, const Value& v) {
    if (!v.IsArray()) Mismatch(key, "a list", v);
    std::vector<int> out;
    out.reserve(v.size());
    for (auto& e : v.AsArray()) out.push_back(ToInt(key, e));
    return out;
}

}  // namespace Assets::Scripts
