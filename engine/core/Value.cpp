/*
 * Holds a JSON-like value and converts it to and from text. Typed accessors throw on a wrong type,
 * while indexing by key or position falls back to a shared null. Strings, arrays and objects sit
 * behind shared pointers, so the calls that change a container detach it from other holders first.
 * Parse feeds the parser's events to a ValueBuilder, which stacks the open containers and folds
 * each finished one into its parent; dumping walks the tree recursively and appends to one string.
 */
#include "engine/core/Value.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

namespace engine {

// Returned by reference for missing keys and indexes, so a chain such as v["a"]["b"] ends in null
// instead of throwing halfway.
static const Value kNull{};

bool Value::AsBool() const {
    if (type_ == Type::Bool) return b_;
    throw std::runtime_error(std::string("expected a bool, got ") + TypeName());
}
int64_t Value::AsInt() const {
    if (type_ == Type::Int) return i_;
    // Whole floats within int64 only: converting one beyond it is undefined.
    if (type_ == Type::Float && std::floor(f_) == f_ && f_ >= -9223372036854775808.0 &&
        f_ < 9223372036854775808.0)
        return static_cast<int64_t>(f_);
    // Reached by whole floats beyond the range, such as 1e19, and by infinity, which equals its
    // own floor. A fraction such as 3.5, or a NaN, falls through to the type error below.
    if (type_ == Type::Float && std::floor(f_) == f_) throw std::runtime_error("integer out of range");
    throw std::runtime_error(std::string("expected an integer, got ") + TypeName());
}
double Value::AsDouble() const {
    if (type_ == Type::Float) return f_;
    // Integers beyond 2^53 may be rounded here, as a double has 53 significant bits.
    if (type_ == Type::Int) return static_cast<double>(i_);
    throw std::runtime_error(std::string("expected a number, got ") + TypeName());
}
const std::string& Value::AsString() const {
    if (type_ == Type::String) return *s_;
    throw std::runtime_error(std::string("expected a string, got ") + TypeName());
}
const Value::Array& Value::AsArray() const {
    if (type_ == Type::Array) return *a_;
    throw std::runtime_error(std::string("expected an array, got ") + TypeName());
}
Value::Array& Value::AsArray() {
    if (type_ != Type::Array) throw std::runtime_error(std::string("expected an array, got ") + TypeName());
    // The caller may write through the returned reference, so the storage must be this value's own
    // by then. Otherwise the change would show up in the other values sharing it.
    Detach();
    return *a_;
}
const Value::Object& Value::AsObject() const {
    if (type_ == Type::Object) return *o_;
    throw std::runtime_error(std::string("expected an object, got ") + TypeName());
}
Value::Object& Value::AsObject() {
    if (type_ != Type::Object) throw std::runtime_error(std::string("expected an object, got ") + TypeName());
    Detach();
    return *o_;
}

// Copy on write: contents that another Value also holds are cloned, while a sole owner keeps its
// storage and pays nothing. Call it before each change to the contents.
void Value::Detach() {
    if (a_ && a_.use_count() > 1) a_ = std::make_shared<Array>(*a_);
    if (o_ && o_.use_count() > 1) o_ = std::make_shared<Object>(*o_);
    if (s_ && s_.use_count() > 1) s_ = std::make_shared<std::string>(*s_);
}

const Value* Value::Find(std::string_view key) const {
    if (type_ != Type::Object) return nullptr;
    for (auto& m : *o_)
        if (m.first == key) return &m.second;
    return nullptr;
}
Value* Value::Find(std::string_view key) {
    if (type_ != Type::Object) return nullptr;
    // Detaches before searching, because the result allows writing. A shared object is therefore
    // cloned even if the key turns out to be missing; use the const overload for plain reads.
    Detach();
    for (auto& m : *o_)
        if (m.first == key) return &m.second;
    return nullptr;
}
const Value& Value::operator[](std::string_view key) const {
    const Value* v = Find(key);
    return v ? *v : kNull;
}
// Turns a null into an object first, so nested data can be built up from an empty Value; other
// types throw in AsObject. An existing key keeps its place and takes the new value, and a new one
// goes to the end.
Value& Value::Set(std::string_view key, Value v) {
    if (type_ == Type::Null) *this = MakeObject();
    auto& obj = AsObject();
    for (auto& m : obj)
        if (m.first == key) return m.second = std::move(v);
    obj.emplace_back(std::string(key), std::move(v));
    return obj.back().second;
}
bool Value::Erase(std::string_view key) {
    if (type_ != Type::Object) return false;
    auto& obj = AsObject();
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (it->first == key) {
            obj.erase(it);
            return true;
        }
    return false;
}
size_t Value::size() const {
    if (type_ == Type::Array) return a_->size();
    if (type_ == Type::Object) return o_->size();
    return 0;
}
const Value& Value::operator[](size_t i) const {
    // A wrong type and an index past the end both read as null, so callers that must tell these
    // from a stored null should check size first.
    if (type_ != Type::Array || i >= a_->size()) return kNull;
    return (*a_)[i];
}
Value& Value::Append(Value v) {
    if (type_ == Type::Null) *this = MakeArray();
    auto& arr = AsArray();
    arr.push_back(std::move(v));
    return arr.back();
}

// Numbers compare by value across int and float, so 1 equals 1.0. If either side is a single, both
// are narrowed first: a stored 0.1f equals the double 0.1, although widening the float gives a
// slightly different number.
bool Value::operator==(const Value& o) const {
    if (IsNumber() && o.IsNumber()) {
        if (type_ == Type::Int && o.type_ == Type::Int) return i_ == o.i_;
        // A 32-bit float equals what its shortest text reads back as.
        if (isSingle_ || o.isSingle_) return static_cast<float>(AsDouble()) == static_cast<float>(o.AsDouble());
        return AsDouble() == o.AsDouble();
    }
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null: return true;
        case Type::Bool: return b_ == o.b_;
        case Type::String: return *s_ == *o.s_;
        case Type::Array: return *a_ == *o.a_;
        // Members are compared in sequence, so the same keys in another order make the objects
        // unequal.
        case Type::Object: return *o_ == *o.o_;
        default: return false;
    }
}

const char* Value::TypeName() const {
    switch (type_) {
        case Type::Null: return "null";
        case Type::Bool: return "bool";
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::String: return "string";
        case Type::Array: return "array";
        case Type::Object: return "object";
    }
    return "null";
}

namespace {

void AppendNumber(std::string& out, const Value& v) {
    char buf[64];
    if (v.IsInt()) {
        auto r = std::to_chars(buf, buf + sizeof buf, v.AsInt());
        out.append(buf, r.ptr);
        return;
    }
    double d = v.AsDouble();
    if (!std::isfinite(d)) {  // JSON has no NaN or infinity
        out += "null";
        return;
    }
    // Without a precision, to_chars writes the shortest text that reads back to the same number. A
    // single has to be printed as a float: 0.1f gives 0.1, but as a double it would give
    // 0.10000000149011612.
    std::to_chars_result r = v.IsSingle() ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(d))
                                          : std::to_chars(buf, buf + sizeof buf, d);
    // The text of 3.0 is just 3, so .0 is added to it; 1e+20 already has an e and stays as it is.
    std::string_view s(buf, r.ptr - buf);
    out += s;
    // Keep floats recognisable as floats when read back.
    if (s.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void AppendString(std::string& out, std::string_view s) {
    // Most keys and values are plain printable ASCII: no escaping needed.
    bool plain = true;
    for (unsigned char ch : s)
        if (ch < 0x20 || ch >= 0x7f || ch == '"' || ch == '\\') {
            plain = false;
            break;
        }
    if (plain) {
        out += '"';
        out += s;
        out += '"';
        return;
    }
    // The slow path leaves escaping to the library. Valid UTF-8 passes through unescaped, and
    // broken sequences become the replacement character instead of making dump throw.
    out += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A negative indent writes a single line; zero still breaks lines but adds no spaces. With indent
// 2 at depth 1, the items are set in by 4 spaces and the closing bracket by 2. Depth affects
// nothing but these spaces.
void DumpTo(std::string& out, const Value& v, int indent, int depth) {
    auto newline = [&](int d) {
        if (indent < 0) return;
        out += '\n';
        out.append(static_cast<size_t>(indent * d), ' ');
    };
    switch (v.type()) {
        case Value::Type::Null: out += "null"; break;
        case Value::Type::Bool: out += v.AsBool() ? "true" : "false"; break;
        case Value::Type::Int:
        case Value::Type::Float: AppendNumber(out, v); break;
        case Value::Type::String: AppendString(out, v.AsString()); break;
        case Value::Type::Array: {
            const auto& a = v.AsArray();
            if (a.empty()) {
                out += "[]";
                break;
            }
            out += '[';
            for (size_t i = 0; i < a.size(); ++i) {
                if (i) out += indent < 0 ? ", " : ",";
                newline(depth + 1);
                DumpTo(out, a[i], indent, depth + 1);
            }
            newline(depth);
            out += ']';
            break;
        }
        case Value::Type::Object: {
            const auto& o = v.AsObject();
            if (o.empty()) {
                out += "{}";
                break;
            }
            out += '{';
            for (size_t i = 0; i < o.size(); ++i) {
                if (i) out += indent < 0 ? ", " : ",";
                newline(depth + 1);
                AppendString(out, o[i].first);
                out += ": ";
                DumpTo(out, o[i].second, indent, depth + 1);
            }
            newline(depth);
            out += '}';
            break;
        }
    }
}

// Builds values straight from the parser's events: no intermediate document, and
// objects keep their members in file order. A repeated key keeps its first place
// and takes the last value.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    Value root;
    // Set by parse_error and Deeper, and turned into the exception's message by Parse.
    std::string error;

    bool null() override { return Put(Value()); }
    bool boolean(bool v) override { return Put(Value(v)); }
    bool number_integer(number_integer_t v) override { return Put(Value(static_cast<int64_t>(v))); }
    bool number_unsigned(number_unsigned_t v) override { return Put(Value(static_cast<uint64_t>(v))); }
    bool number_float(number_float_t v, const string_t&) override { return Put(Value(static_cast<double>(v))); }
    bool string(string_t& v) override { return Put(Value(std::move(v))); }
    bool binary(binary_t&) override { return Put(Value()); }
    bool start_object(std::size_t) override {
        if (!Deeper()) return false;
        stack_.emplace_back().isObject = true;
        return true;
    }
    bool key(string_t& k) override {
        // Waits here until the member's value is complete. If that value is a container, its own
        // frame goes on top and this key stays untouched below.
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (!Deeper()) return false;
        stack_.emplace_back().isObject = false;
        return true;
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        // Returning false ends the parse, and sax_parse then reports failure to Parse.
        return false;
    }

private:
    // Printing and freeing values recurse; a hostile file must not nest deep enough
    // to exhaust the stack. Our own files nest a few dozen levels at most.
    static constexpr size_t kMaxDepth = 512;
    bool Deeper() {
        // Checked before the push: 512 containers may be open at once, and the 513th is refused.
        if (stack_.size() < kMaxDepth) return true;
        error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    // One container still being read. An object fills members, and an array fills items.
    struct Frame {
        bool isObject = false;
        std::string key;
        Value::Object members;
        Value::Array items;
        std::unordered_map<std::string, size_t> index;  // built once an object grows large
    };

    // Places a finished value where it belongs: as the root when nothing is open, at the end of an
    // open array, or under the waiting key of an open object.
    bool Put(Value v) {
        if (stack_.empty()) {
            root = std::move(v);
            return true;
        }
        Frame& f = stack_.back();
        if (!f.isObject) {
            f.items.push_back(std::move(v));
            return true;
        }
        // Small objects are scanned directly, which spares them a hash table. When the 16th member
        // arrives, positions 0 to 15 are indexed, and later keys are looked up by hash so that
        // large objects do not take quadratic time.
        constexpr size_t kIndexFrom = 16;
        if (f.members.size() < kIndexFrom) {
            for (auto& m : f.members)
                if (m.first == f.key) {
                    m.second = std::move(v);
                    return true;
                }
            f.members.emplace_back(std::move(f.key), std::move(v));
            if (f.members.size() == kIndexFrom)
                for (size_t i = 0; i < f.members.size(); ++i) f.index.emplace(f.members[i].first, i);
            return true;
        }
        // The value offered is the position the new member is about to take, 16 for the 17th key.
        // The key is copied here, since the push below still needs it.
        auto [it, added] = f.index.try_emplace(f.key, f.members.size());
        if (!added) {
            f.members[it->second].second = std::move(v);
            return true;
        }
        f.members.emplace_back(std::move(f.key), std::move(v));
        return true;
    }
    bool Close() {
        // The frame has to leave the stack before Put runs, so that the finished container lands
        // in its parent and not in itself.
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        return Put(f.isObject ? Value(std::move(f.members)) : Value(std::move(f.items)));
    }

    std::vector<Frame> stack_;
};

}  // namespace

std::string Value::Dump(int indent) const {
    std::string out;
    // Qualified because the member functions named DumpTo would otherwise hide the free one.
    engine::DumpTo(out, *this, indent, 0);
    return out;
}

void Value::DumpTo(std::string& out, int indent) const { engine::DumpTo(out, *this, indent, 0); }

// Starting at a given depth lets a caller place the value inside text that is already indented.
void Value::DumpTo(std::string& out, int indent, int depth) const { engine::DumpTo(out, *this, indent, depth); }

void Value::AppendQuoted(std::string& out, std::string_view s) { AppendString(out, s); }

Value Value::Parse(std::string_view text) {
    ValueBuilder builder;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& e) {
        // Library exceptions are rethrown as runtime_error, so callers see one type for bad text
        // and need not know the parser.
        throw std::runtime_error(e.what());
    }
    if (!ok) throw std::runtime_error(builder.error.empty() ? std::string("malformed JSON") : builder.error);
    return std::move(builder.root);
}

bool ReadTextFile(const std::string& path, std::string& out) {
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // Tests the file stream and not ss: an empty file makes the insertion above fail on ss, yet it
    // counts as read and gives an empty string. On failure, out keeps its old contents.
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

}  // namespace engine
