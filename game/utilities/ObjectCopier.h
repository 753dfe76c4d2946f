#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Fields.h"

namespace Tallowby::Utilities {

// An argument error naming the offending parameter.
class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message + " (Parameter '" + paramName + "')"),
          message_(message),
          paramName_(std::move(paramName)) {}
    const std::string& Message() const { return message_; }
    const std::string& ParamName() const { return paramName_; }

private:
    std::string message_;
    std::string paramName_;
};

struct ObjectCopier {
    // Deep copy through the value's field description: written out and read back.
    // A null source gives null; a type without a description is an argument error.
    template <class T>
    static std::shared_ptr<T> Clone(const T* source) {
        if constexpr (!engine::Describable<T>) {
            throw ArgumentException("The type must be serializable.", "source");
        } else {
            if (!source) return nullptr;
            engine::EncodeContext ec;
            engine::Value data = engine::EncodeDescribed(const_cast<T&>(*source), ec);
            auto copy = std::make_shared<T>();
            engine::DecodeContext dc;
            engine::DecodeDescribed(data, *copy, dc);
            return copy;
        }
    }
    template <class T>
    static std::shared_ptr<T> Clone(const std::shared_ptr<T>& source) {
        return Clone(source.get());
    }
};

}  // namespace Tallowby::Utilities
