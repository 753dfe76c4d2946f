#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Value.h"
#include "engine/math/Vector3.h"

namespace Assets::Scripts {

// One saveable object's record: field name -> value, kept in the order the
// object added them, as it is written to the save file. Values: bool, int,
// float (32-bit), enumerations (as int), 3-vectors ({"x","y","z"}), date-times
// (ISO 8601), strings (null when unset), lists of strings or ints.
// A null record stands for "no record".
class SaveRecord {
public:
    SaveRecord();
    // A record read from the save file; a non-object becomes a null record.
    explicit SaveRecord(engine::Value v);
    static SaveRecord Null();

    bool IsNull() const { return !value_.IsObject(); }
    bool Empty() const { return value_.size() == 0; }
    size_t size() const { return value_.size(); }

    SaveRecord& Set(std::string_view key, bool v) { return SetValue(key, engine::Value(v)); }
    SaveRecord& Set(std::string_view key, int v) { return SetValue(key, engine::Value(v)); }
    SaveRecord& Set(std::string_view key, float v);
    SaveRecord& Set(std::string_view key, double v) { return Set(key, static_cast<float>(v)); }  // kept as 32-bit
    SaveRecord& Set(std::string_view key, const char* v) { return SetValue(key, engine::Value(v)); }
    SaveRecord& Set(std::string_view key, const std::string& v) { return SetValue(key, engine::Value(v)); }
    SaveRecord& Set(std::string_view key, const std::optional<std::string>& v);
    SaveRecord& Set(std::string_view key, std::nullptr_t) { return SetValue(key, engine::Value()); }
    SaveRecord& Set(std::string_view key, const engine::Vector3& v);
    SaveRecord& Set(std::string_view key, const engine::DateTime& v) { return SetValue(key, engine::Value(v.ToIso8601())); }
    SaveRecord& Set(std::string_view key, const std::vector<std::string>& v);
    SaveRecord& Set(std::string_view key, const std::vector<int>& v);
    template <class E>
        requires std::is_enum_v<E>
    SaveRecord& Set(std::string_view key, E v) {
        return Set(key, static_cast<int>(v));
    }
    // A name that may be unset: empty is written as null.
    SaveRecord& SetStringOrNull(std::string_view key, const std::string& v);
    SaveRecord& SetValue(std::string_view key, engine::Value v);

    bool Has(std::string_view key) const { return value_.Find(key) != nullptr; }
    // The raw value, null when absent.
    const engine::Value& Raw(std::string_view key) const { return value_[key]; }

    // Typed reads. Get<T>(key) throws std::runtime_error naming the key when the
    // field is absent, null or does not convert; Get<T>(key, fallback) gives the
    // fallback when it is absent or null and throws only when it does not convert.
    // T: bool, int, float, std::string, engine::Vector3, engine::DateTime,
    // std::vector<std::string>, std::vector<int>, or an enumeration.
    template <class T>
    T Get(std::string_view key) const {
        const engine::Value* v = value_.Find(key);
        if (!v || v->IsNull()) MissingField(key);
        return Convert<T>(key, *v);
    }
    template <class T>
    T Get(std::string_view key, T fallback) const {
        const engine::Value* v = value_.Find(key);
        if (!v || v->IsNull()) return fallback;
        return Convert<T>(key, *v);
    }

    const engine::Value& value() const { return value_; }
    // The record's value, moved out (the store keeps records as values).
    engine::Value TakeValue() && { return std::exchange(value_, engine::Value()); }

private:
    [[noreturn]] static void MissingField(std::string_view key);
    template <class T>
    static T Convert(std::string_view key, const engine::Value& v) {
        if constexpr (std::is_enum_v<T>)
            return static_cast<T>(ConvertTo<int>(key, v));
        else
            return ConvertTo<T>(key, v);
    }
    template <class T>
    static T ConvertTo(std::string_view key, const engine::Value& v);

    engine::Value value_;
};

template <> bool SaveRecord::ConvertTo<bool>(std::string_view, const engine::Value&);
template <> int SaveRecord::ConvertTo<int>(std::string_view, const engine::Value&);
template <> float SaveRecord::ConvertTo<float>(std::string_view, const engine::Value&);
template <> std::string SaveRecord::ConvertTo<std::string>(std::string_view, const engine::Value&);
template <> engine::Vector3 SaveRecord::ConvertTo<engine::Vector3>(std::string_view, const engine::Value&);
template <> engine::DateTime SaveRecord::ConvertTo<engine::DateTime>(std::string_view, const engine::Value&);
template <> std::vector<std::string> SaveRecord::ConvertTo<std::vector<std::string>>(std::string_view, const engine::Value&);
template <> std::vector<int> SaveRecord::ConvertTo<std::vector<int>>(std::string_view, const engine::Value&);

}  // namespace Assets::Scripts
