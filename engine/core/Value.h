#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A small JSON-like value. It keeps object members in insertion order, which the
// save file and the console replies rely on. Parsing and printing live in Value.cpp
// so that the JSON library stays out of widely included headers.
class Value {
public:
    enum class Type { Null, Bool, Int, Float, String, Array, Object };
    using Array = std::vector<Value>;
    using Member = std::pair<std::string, Value>;
    using Object = std::vector<Member>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : type_(Type::Bool), b_(b) {}
    Value(int i) : type_(Type::Int), i_(i) {}
    Value(unsigned i) : type_(Type::Int), i_(i) {}
    Value(int64_t i) : type_(Type::Int), i_(i) {}
    Value(uint64_t i) : type_(Type::Int), i_(static_cast<int64_t>(i)) {}
    Value(long long i) : type_(Type::Int), i_(static_cast<int64_t>(i)) {}
    Value(float f) : type_(Type::Float), isSingle_(true), f_(f) {}
    Value(double d) : type_(Type::Float), f_(d) {}
    Value(const char* s) : type_(Type::String), s_(std::make_shared<std::string>(s)) {}
    Value(std::string s) : type_(Type::String), s_(std::make_shared<std::string>(std::move(s))) {}
    Value(std::string_view s) : type_(Type::String), s_(std::make_shared<std::string>(s)) {}
    Value(Array a) : type_(Type::Array), a_(std::make_shared<Array>(std::move(a))) {}
    Value(Object o) : type_(Type::Object), o_(std::make_shared<Object>(std::move(o))) {}

    static Value MakeArray() { return Value(Array{}); }
    static Value MakeObject() { return Value(Object{}); }

    Type type() const { return type_; }
    bool IsNull() const { return type_ == Type::Null; }
    bool IsBool() const { return type_ == Type::Bool; }
    bool IsInt() const { return type_ == Type::Int; }
    bool IsFloat() const { return type_ == Type::Float; }
    bool IsNumber() const { return type_ == Type::Int || type_ == Type::Float; }
    bool IsString() const { return type_ == Type::String; }
    bool IsArray() const { return type_ == Type::Array; }
    bool IsObject() const { return type_ == Type::Object; }
    // A float that came from a 32-bit float prints as the shortest text that reads back to it.
    bool IsSingle() const { return isSingle_; }

    // Typed reads; throw std::runtime_error naming the expected type on mismatch.
    bool AsBool() const;
    int64_t AsInt() const;
    double AsDouble() const;
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    const std::string& AsString() const;
    const Array& AsArray() const;
    Array& AsArray();
    const Object& AsObject() const;
    Object& AsObject();

    // Object access.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    const Value& operator[](std::string_view key) const;  // Null value when absent
    Value& Set(std::string_view key, Value v);           // replaces or appends
    bool Erase(std::string_view key);

    // Array access.
    size_t size() const;
    const Value& operator[](size_t i) const;
    Value& Append(Value v);

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // JSON text. indent < 0 gives one line.
    std::string Dump(int indent = -1) const;
    // Appends the same text to out (lets a caller reuse one buffer).
    void DumpTo(std::string& out, int indent = -1) const;
    // The same text as if this value sat depth levels down in a document (a writer that
    // prints the outer levels itself).
    void DumpTo(std::string& out, int indent, int depth) const;
    // A string as Dump writes it: quoted, escaped where it must be.
    static void AppendQuoted(std::string& out, std::string_view s);
    // Throws std::runtime_error with a position on malformed text.
    static Value Parse(std::string_view text);
    const char* TypeName() const;

private:
    void Detach();  // copy-on-write for shared containers
    // Packed to 64 bytes: records hold many values, and a save builds thousands.
    Type type_ = Type::Null;
    bool b_ = false;
    bool isSingle_ = false;
    union {
        int64_t i_ = 0;
        double f_;
    };
    std::shared_ptr<std::string> s_;
    std::shared_ptr<Array> a_;
    std::shared_ptr<Object> o_;
};

// Reads a whole file as text; returns false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace engine
