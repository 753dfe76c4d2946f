// JSON text as read from every content, settings and save file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::Value v;
    try {
        v = engine::Value::Parse(text);
    } catch (const std::exception&) {
        return 0;
    }
    // What we print we must read back, and print the same way again.
    std::string once = v.Dump(2);
    std::string twice = engine::Value::Parse(once).Dump(2);
    if (once != twice) __builtin_trap();
    return 0;
}
