/*
 * Keeps one process-wide table of component factories keyed by name, and turns type names into
 * readable short ones. Registrars fill the table through Register, and lookups then read it by
 * name.
 */
#include "engine/core/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace engine {

std::string ShortTypeName(const std::type_info& info) {
    int status = 0;
    char* d = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string s = status == 0 && d ? d : info.name();
    std::free(d);
    if (size_t lt = s.find('<'); lt != std::string::npos) {
        // Looks for "::" only before the '<', so "a::Foo<b::Bar>" gives "Foo<b::Bar>" and not
        // "Bar>".
        size_t colon = s.rfind("::", lt);
        return colon == std::string::npos ? s : s.substr(colon + 2);
    }
    size_t colon = s.rfind("::");
    return colon == std::string::npos ? s : s.substr(colon + 2);
}

namespace {
// Built on first use, so registrars running during static initialisation find it ready.
std::map<std::string, ComponentRegistry::Entry>& Table() {
    static std::map<std::string, ComponentRegistry::Entry> t;
    return t;
}
}  // namespace

void ComponentRegistry::Register(Entry e) {
    std::string name = e.name;
    // A repeated name replaces the earlier entry.
    Table()[name] = std::move(e);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) {
    auto& t = Table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, e] : Table()) out.push_back(n);
    return out;
}

}  // namespace engine
