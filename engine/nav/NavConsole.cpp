// The console's navigation commands.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavSystem.h"
#include "engine/runtime/Console.h"

namespace engine {
namespace {

// Writes the same x, y, z order that PointArg reads.
Value ToValue(Vector3 v) {
    Value a = Value::MakeArray();
    a.Append(Value(v.x));
    a.Append(Value(v.y));
    a.Append(Value(v.z));
    return a;
}

// An object path or a JSON vector [x, y, z].
Vector3 PointArg(const std::string& word) {
    // The first character alone decides the form, so an object path starting with '[' can't be
    // used here.
    if (!word.empty() && word[0] == '[') {
        Value v = Console::ParseValue(word);
        if (!v.IsArray() || v.size() != 3) throw ConsoleError("expected [x, y, z], got '" + word + "'");
        try {
            return {v[0].AsFloat(), v[1].AsFloat(), v[2].AsFloat()};
        } catch (const std::exception&) {
            // An element that won't convert to a number is reported like a wrong element count,
            // with the whole argument quoted.
            throw ConsoleError("expected [x, y, z], got '" + word + "'");
        }
    }
    return Console::FindObject(word)->transform()->position();
}

Value NavCommand(Console&, const std::vector<std::string>& a) {
    if (a.empty()) throw ConsoleError("usage: nav path FROM TO | nav info");
    auto* nav = NavSystem::Current();
    // A null mesh isn't an error yet: info then reports zero tiles and polys, while path refuses.
    NavMeshData* mesh = nav ? nav->mesh() : nullptr;
    if (a[0] == "path") {
        if (a.size() != 3) throw ConsoleError("usage: nav path FROM TO (object paths or [x, y, z])");
        const Vector3 from = PointArg(a[1]);
        const Vector3 to = PointArg(a[2]);
        // Checked after both points are parsed, so a malformed argument is reported before a
        // missing mesh.
        if (!mesh) throw ConsoleError("no navigation mesh in the loaded scenes");
        NavMeshPath path;
        // The boolean result is dropped because the status goes into the reply, which is sent for
        // incomplete paths too.
        NavMesh::CalculatePath(from, to, path);
        Value r = Value::MakeObject();
        r.Set("status", Value(std::string(NavMeshPathStatusName(path.status))));
        Value corners = Value::MakeArray();
        for (const Vector3& c : path.corners) corners.Append(ToValue(c));
        r.Set("corners", corners);
        return r;
    }
    if (a[0] == "info") {
        Value r = Value::MakeObject();
        r.Set("source", Value(std::string(NavSystem::SourceName(nav ? nav->source() : NavSystem::Source::None))));
        r.Set("tiles", Value(static_cast<int64_t>(mesh ? mesh->tileCount() : 0)));
        r.Set("polys", Value(static_cast<int64_t>(mesh ? mesh->polyCount() : 0)));
        return r;
    }
    throw ConsoleError("unknown nav command '" + a[0] + "' (path, info)");
}

// The comma expression calls Register while this file's statics are initialised, then yields true
// as the constant's value.
const bool registered = (Console::Register("nav", NavCommand), true);

}  // namespace
}  // namespace engine
