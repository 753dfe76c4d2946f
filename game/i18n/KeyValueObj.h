#pragma once
#include <string>

#include "engine/core/Fields.h"

namespace Assets::Scripts {

enum class KVValueType { INT = 0, FLOAT = 1, STRING = 2 };

// One named parameter of a label; values are always substituted as text.
class KeyValueObj {
public:
    std::string key;
    std::string value;
    KVValueType type = KVValueType::STRING;

    void Describe(engine::Fields& f);
};

}  // namespace Assets::Scripts
