#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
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
    SaveRecord(const SaveRecord& o) : built_(o.built_), fields_(o.fields_), value_(o.value_) {}
    SaveRecord(SaveRecord&&) noexcept = default;
    SaveRecord& operator=(const SaveRecord& o) {
        if (this != &o) *this = SaveRecord(o);
        return *this;
    }
    SaveRecord& operator=(SaveRecord&&) noexcept = default;

    bool IsNull() const { return !built_ && !value_.IsObject(); }
    bool Empty() const { return size() == 0; }
    size_t size() const { return built_ ? fields_.size() : value_.size(); }

    SaveRecord& Set(std::string_view key, bool v) { return Put(key, FieldValue(v)); }
    SaveRecord& Set(std::string_view key, int v) { return Put(key, FieldValue(v)); }
    SaveRecord& Set(std::string_view key, float v);
    SaveRecord& Set(std::string_view key, double v) { return Set(key, static_cast<float>(v)); }  // kept as 32-bit
    SaveRecord& Set(std::string_view key, const char* v) { return Put(key, FieldValue(std::string(v))); }
    SaveRecord& Set(std::string_view key, const std::string& v) { return Put(key, FieldValue(v)); }
    SaveRecord& Set(std::string_view key, const std::optional<std::string>& v);
    SaveRecord& Set(std::string_view key, std::nullptr_t) { return Put(key, FieldValue()); }
    SaveRecord& Set(std::string_view key, const engine::Vector3& v) { return Put(key, FieldValue(v)); }
    SaveRecord& Set(std::string_view key, const engine::DateTime& v) { return Put(key, FieldValue(v.ToIso8601())); }
    SaveRecord& Set(std::string_view key, const std::vector<std::string>& v);
    SaveRecord& Set(std::string_view key, const std::vector<int>& v);
    template <class E>
        requires std::is_enum_v<E>
    SaveRecord& Set(std::string_view key, E v) {
        return Set(key, static_cast<int>(v));
    }
    // A name that may be unset: empty is written as null.
    SaveRecord& SetStringOrNull(std::string_view key, const std::string& v);
    SaveRecord& SetValue(std::string_view key, engine::Value v) {
        return Put(key, FieldValue(std::make_shared<const engine::Value>(std::move(v))));
    }

    bool Has(std::string_view key) const;
    // The raw value, null when absent.
    const engine::Value& Raw(std::string_view key) const { return value()[key]; }

    // Typed reads. Get<T>(key) throws std::runtime_error naming the key when the
    // field is absent, null or does not convert; Get<T>(key, fallback) gives the
    // fallback when it is absent or null and throws only when it does not convert.
    // T: bool, int, float, std::string, engine::Vector3, engine::DateTime,
    // std::vector<std::string>, std::vector<int>, or an enumeration.
    template <class T>
    T Get(std::string_view key) const {
        engine::Value scratch;
        const engine::Value* v = Lookup(key, scratch);
        if (!v || v->IsNull()) MissingField(key);
        return Convert<T>(key, *v);
    }
    template <class T>
    T Get(std::string_view key, T fallback) const {
        engine::Value scratch;
        const engine::Value* v = Lookup(key, scratch);
        if (!v || v->IsNull()) return fallback;
        return Convert<T>(key, *v);
    }

    // The record as a value (built on first use for a record made field by field).
    const engine::Value& value() const;
    // The record's value, moved out.
    engine::Value TakeValue() &&;
    // A new value equal to value(), leaving this record untouched (safe to call from
    // another thread while nobody changes the record).
    engine::Value ToValue() const;
    // Appends the record's JSON text as Value::DumpTo would at that depth, straight
    // from the fields (the save writer uses it; nothing is built on the way).
    void WriteJson(std::string& out, int indent, int depth) const;

private:
    // A record built by a saveable object keeps its fields flat: scalars, vectors and
    // short strings need no allocation of their own, which is most of what a save costs.
    // Lists and raw values are rare: held by pointer, so every field stays small.
    using RawValue = std::shared_ptr<const engine::Value>;
    using FieldValue = std::variant<std::monostate, bool, int, float, engine::Vector3, std::string, RawValue>;
    struct Field {
        std::string key;
        FieldValue value;
    };
    SaveRecord& Put(std::string_view key, FieldValue v);
    const engine::Value* Lookup(std::string_view key, engine::Value& scratch) const;
    static engine::Value ToValue(const FieldValue& v);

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

    bool built_ = false;          // fields_ holds the record; otherwise value_ does
    std::vector<Field> fields_;
    engine::Value value_;
    mutable std::unique_ptr<engine::Value> view_;  // value() of a built record, until it changes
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
