/*
 * Holds one saved object's fields in one of two forms, chosen by built_: a field list filled by
 * the Set calls, or a JSON value taken from a document. Put, Has and Lookup work on whichever form
 * is active, and the ConvertTo specializations turn a looked-up value into a C++ type or throw. A
 * built record leaves either as a Value through ToValue or as text through WriteJson, which skips
 * the intermediate tree. Those two paths must agree, or the document in memory would differ from
 * the file.
 */
#include "game/saveload/SaveRecord.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Assets::Scripts {

using engine::Value;

// Room for a typical record up front: records are built field by field on every save.
SaveRecord::SaveRecord() : built_(true) { fields_.reserve(10); }

// Anything but an object is replaced by null, so the value form holds either an object or null.
SaveRecord::SaveRecord(Value v) : value_(v.IsObject() ? std::move(v) : Value()) {}

// A record in value form with no fields; the first Put on it turns the null into an object.
SaveRecord SaveRecord::Null() { return SaveRecord(Value()); }

SaveRecord& SaveRecord::Put(std::string_view key, FieldValue v) {
    if (!built_) {
        // A record read from the file and changed: it stays a value.
        if (!value_.IsObject()) value_ = Value::MakeObject();
        value_.Set(key, ToValue(v));
        return *this;
    }
    // view_ caches the result of value(), so it is dropped before any field changes. A reference
    // obtained from value() on a built record therefore ends at the next Put.
    view_.reset();
    for (Field& f : fields_)
        if (f.key == key) {
            // An existing key is overwritten in place: setting "a", "b" and then "a" again leaves
            // two fields, still in the order a, b.
            f.value = std::move(v);
            return *this;
        }
    fields_.push_back(Field{std::string(key), std::move(v)});
    return *this;
}

bool SaveRecord::Has(std::string_view key) const {
    if (!built_) return value_.Find(key) != nullptr;
    for (const Field& f : fields_)
        if (f.key == key) return true;
    return false;
}

// Returns nullptr only when the key is absent; a field set to null yields a pointer to a null
// value. For a built record the result may point at scratch, so scratch must outlive it and must
// not be reused while the result is needed.
const Value* SaveRecord::Lookup(std::string_view key, Value& scratch) const {
    if (!built_) return value_.Find(key);
    for (const Field& f : fields_)
        if (f.key == key) {
            // A raw field already is a Value, so it is returned directly and scratch stays
            // untouched.
            if (const RawValue* raw = std::get_if<RawValue>(&f.value)) return raw->get();
            scratch = ToValue(f.value);
            return &scratch;
        }
    return nullptr;
}

namespace {
// JSON has no NaN or infinity: such a float is written, and read back, as null.
Value FloatValue(float f) { return std::isfinite(f) ? Value(f) : Value(); }
}  // namespace

Value SaveRecord::ToValue(const FieldValue& v) {
    struct {
        Value operator()(std::monostate) const { return Value(); }
        Value operator()(bool b) const { return Value(b); }
        Value operator()(int i) const { return Value(i); }
        Value operator()(float f) const { return FloatValue(f); }
        Value operator()(const engine::Vector3& p) const {
            Value::Object o;
            o.reserve(3);
            o.emplace_back("x", FloatValue(p.x));
            o.emplace_back("y", FloatValue(p.y));
            o.emplace_back("z", FloatValue(p.z));
            return Value(std::move(o));
        }
        Value operator()(const std::string& s) const { return Value(s); }
        Value operator()(const RawValue& raw) const { return *raw; }
    } convert;
    return std::visit(convert, v);
}

Value SaveRecord::ToValue() const {
    if (!built_) return value_;
    Value::Object o;
    o.reserve(fields_.size());
    for (const Field& f : fields_) o.emplace_back(f.key, ToValue(f.value));
    return Value(std::move(o));
}

// For a built record the Value is made on the first call and kept until the fields change. That
// call writes view_ although the method is const, so it is not a plain read when threads share a
// record.
const Value& SaveRecord::value() const {
    if (!built_) return value_;
    if (!view_) view_ = std::make_unique<Value>(ToValue());
    return *view_;
}

// Callable only on an rvalue because it empties the record: the value form is left null, the built
// form without fields.
Value SaveRecord::TakeValue() && {
    if (!built_) return std::exchange(value_, Value());
    Value v = ToValue();
    fields_.clear();
    view_.reset();
    return v;
}

namespace {
void Newline(std::string& out, int indent, int depth) {
    // A negative indent means compact output, with no line breaks at all. Otherwise indent 2 at
    // depth 3 gives a line break and 6 spaces.
    if (indent < 0) return;
    out += '\n';
    out.append(static_cast<size_t>(indent * depth), ' ');
}
// The text counterpart of FloatValue: both must turn the same floats into null.
void AppendFloat(std::string& out, float f) {
    if (!std::isfinite(f))
        out += "null";
    else
        Value(f).DumpTo(out);
}
}  // namespace

// Depth is the level of the record's own braces; its fields sit one deeper. With indent 2 and
// depth 1, a single int field hp = 5 gives "{", a line with 4 spaces and "hp": 5, then 2 spaces
// and "}". The opening brace goes wherever out currently ends.
void SaveRecord::WriteJson(std::string& out, int indent, int depth) const {
    if (!built_) {
        value_.DumpTo(out, indent, depth);
        return;
    }
    if (fields_.empty()) {
        out += "{}";
        return;
    }
    // Compact output needs the space after the comma; in indented output a line break follows, and
    // the space would trail at the line's end.
    const char* separator = indent < 0 ? ", " : ",";
    out += '{';
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (i) out += separator;
        Newline(out, indent, depth + 1);
        Value::AppendQuoted(out, fields_[i].key);
        out += ": ";
        const FieldValue& v = fields_[i].value;
        // The case numbers are the positions of the alternatives in FieldValue. Reordering or
        // inserting a type there means renumbering here, otherwise std::get throws.
        switch (v.index()) {
            case 0: out += "null"; break;
            case 1: out += std::get<bool>(v) ? "true" : "false"; break;
            // Goes through Value so that a number is formatted the same way here as in a dumped
            // document.
            case 2: Value(std::get<int>(v)).DumpTo(out); break;
            case 3: AppendFloat(out, std::get<float>(v)); break;
            case 4: {
                const engine::Vector3& p = std::get<engine::Vector3>(v);
                const float parts[3] = {p.x, p.y, p.z};
                const char* names[3] = {"\"x\": ", "\"y\": ", "\"z\": "};
                out += '{';
                for (int c = 0; c < 3; ++c) {
                    if (c) out += separator;
                    // The vector is an object nested inside a field, so its components sit two
                    // levels below the record and its closing brace one level below.
                    Newline(out, indent, depth + 2);
                    out += names[c];
                    AppendFloat(out, parts[c]);
                }
                Newline(out, indent, depth + 1);
                out += '}';
                break;
            }
            case 5: Value::AppendQuoted(out, std::get<std::string>(v)); break;
            default: std::get<RawValue>(v)->DumpTo(out, indent, depth + 1); break;
        }
    }
    Newline(out, indent, depth);
    out += '}';
}

SaveRecord& SaveRecord::Set(std::string_view key, float v) {
    // Kept as null, so the record in memory reads the same as the one in the file.
    return std::isfinite(v) ? Put(key, FieldValue(v)) : Put(key, FieldValue());
}

// Only a missing string becomes null; an empty one is stored as "". SetStringOrNull is the variant
// that stores empty as null.
SaveRecord& SaveRecord::Set(std::string_view key, const std::optional<std::string>& v) {
    return v ? Put(key, FieldValue(*v)) : Put(key, FieldValue());
}

SaveRecord& SaveRecord::SetStringOrNull(std::string_view key, const std::string& v) {
    return v.empty() ? Put(key, FieldValue()) : Put(key, FieldValue(v));
}

SaveRecord& SaveRecord::Set(std::string_view key, const std::vector<std::string>& v) {
    Value::Array a;
    a.reserve(v.size());
    for (auto& s : v) a.emplace_back(s);
    // The list is stored as a finished, immutable Value behind a shared pointer, so copies of the
    // field share it and Lookup can return it without converting.
    return Put(key, FieldValue(std::make_shared<const Value>(std::move(a))));
}

SaveRecord& SaveRecord::Set(std::string_view key, const std::vector<int>& v) {
    Value::Array a;
    a.reserve(v.size());
    for (int i : v) a.emplace_back(i);
    return Put(key, FieldValue(std::make_shared<const Value>(std::move(a))));
}

void SaveRecord::MissingField(std::string_view key) {
    throw std::runtime_error("save record has no field '" + std::string(key) + "'");
}

namespace {
// Being noreturn lets the converters below end with this call instead of a return value.
[[noreturn]] void Mismatch(std::string_view key, const char* want, const Value& v) {
    throw std::runtime_error("save record field '" + std::string(key) + "': expected " + want + ", got " +
                             v.TypeName());
}
int ToInt(std::string_view key, const Value& v) {
    if (v.IsBool()) return v.AsBool() ? 1 : 0;
    if (!v.IsNumber()) Mismatch(key, "an integer", v);
    double d = v.AsDouble();
    // The range is checked on the double before any narrowing, and the negated form also rejects
    // NaN. 3000000000 is refused here instead of wrapping to another number.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
        Mismatch(key, "a 32-bit integer", v);
    // Fractions round to nearest with halves away from zero: 2.5 gives 3 and -2.5 gives -3. The
    // value was within int limits before rounding, so the result is too.
    return v.IsInt() ? static_cast<int>(v.AsInt()) : static_cast<int>(std::lround(d));
}
}  // namespace

template <>
bool SaveRecord::ConvertTo<bool>(std::string_view key, const Value& v) {
    if (v.IsBool()) return v.AsBool();
    // Any nonzero number counts as true, so 0.5 does as well.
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
        // The component is added to the key, so a bad y in the field "pos" is reported as "pos.y".
        if (!c.IsNumber()) Mismatch(std::string(key) + "." + n, "a number", c);
        return c.AsFloat();
    };
    return {part("x"), part("y"), part("z")};
}

template <>
engine::DateTime SaveRecord::ConvertTo<engine::DateTime>(std::string_view key, const Value& v) {
    engine::DateTime d;
    // The type is tested first, so AsString is reached only for a string; text that does not parse
    // ends in the same error as a wrong type.
    if (!v.IsString() || !engine::DateTime::TryParse(v.AsString(), d)) Mismatch(key, "an ISO 8601 date-time", v);
    return d;
}

template <>
std::vector<std::string> SaveRecord::ConvertTo<std::vector<std::string>>(std::string_view key, const Value& v) {
    if (!v.IsArray()) Mismatch(key, "a list", v);
    std::vector<std::string> out;
    out.reserve(v.size());
    // A null element reads as an empty string, so ["a", null] gives "a" and "". Any other
    // non-string element throws, and the whole list is lost.
    for (auto& e : v.AsArray()) out.push_back(e.IsNull() ? std::string() : ConvertTo<std::string>(key, e));
    return out;
}

template <>
std::vector<int> SaveRecord::ConvertTo<std::vector<int>>(std::string_view key, const Value& v) {
    if (!v.IsArray()) Mismatch(key, "a list", v);
    std::vector<int> out;
    out.reserve(v.size());
    // Elements follow ToInt's rules, so [true, 2.6] gives 1 and 3. Unlike in the string list, a
    // null element throws.
    for (auto& e : v.AsArray()) out.push_back(ToInt(key, e));
    return out;
}

}  // namespace Assets::Scripts
