#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

std::string ShortTypeName(const std::type_info& info);  // "ns::Foo" -> "Foo"

template <class T>
struct TypeNameHolder {
    static std::string& Name() {
        static std::string name = ShortTypeName(typeid(T));
        return name;
    }
};

template <class T>
const std::string& ComponentTypeName() {
    return TypeNameHolder<T>::Name();
}

// Every component type that scene files may name registers a factory here.
class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        const std::string* typeName;
        uint32_t hooks;
    };
    static void Register(Entry e);
    static const Entry* Find(const std::string& name);
    static std::vector<std::string> Names();
};

template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name);
};

}  // namespace engine

// Registers a component type under a name (the name scene files and the console use).
// Put it in the type's .cpp file, at namespace scope.
#define WM_REGISTER_COMPONENT(Type, Name) \
    static const ::engine::ComponentRegistrar<Type> WM_CONCAT_(wmComponentRegistrar_, __LINE__)(Name)
#define WM_CONCAT_(a, b) WM_CONCAT2_(a, b)
#define WM_CONCAT2_(a, b) a##b

#include "engine/core/Component.h"

namespace engine {
template <class T>
ComponentRegistrar<T>::ComponentRegistrar(const char* name) {
    TypeNameHolder<T>::Name() = name;
    ComponentRegistry::Register(
        {name, [] { return std::unique_ptr<Component>(new T()); }, &TypeNameHolder<T>::Name(), HookMaskOf<T>()});
}
}  // namespace engine
