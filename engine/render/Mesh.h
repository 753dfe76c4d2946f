#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Triangle mesh on the CPU: positions, normals and texture coordinates per vertex,
// three indices per triangle. The GL device uploads it once and keys its buffers by the mesh's id.
struct Mesh {
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;  // may be empty: then every corner reads (0, 0)
    std::vector<uint32_t> indices;
    uint64_t id = 0;
    Bounds bounds;
    // A closed surface (the solid primitives): its inside is never seen, so the GL device
    // may skip the triangles that face away. Which way its triangles turn seen from
    // outside: +1 counter-clockwise, -1 clockwise (about the normals), 0 mixed.
    bool closed = false;
    int winding = 0;
    // What the lights may skip: a box is exactly its bounds (six flat faces); a flat
    // mesh lies in the plane through its origin with this normal. A face lit from behind
    // gets nothing, so lights on the far side of every face the camera sees are left out.
    enum class Shape : uint8_t { Any, Box, Flat };
    Shape shape = Shape::Any;
    Vector3 flatNormal;
    // The same body with fewer triangles (the round primitives), drawn in its stead when
    // it is small on screen: software GL sets up every triangle on one thread.
    const Mesh* coarse = nullptr;

    void RecalculateBounds();
};

// Built-in primitives and meshes loaded from content/meshes/NAME.obj (positions,
// texture coordinates, normals and polygon faces of the Wavefront text format). Meshes live as long as
// the program; a name resolves to the same mesh every time.
class MeshLibrary {
public:
    // "Cube"/"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"; nullptr otherwise.
    static std::shared_ptr<const Mesh> Primitive(const std::string& name);
    // content/meshes/NAME.obj. A missing or malformed file is logged (naming the file)
    // once and gives nullptr; the caller draws a placeholder.
    static std::shared_ptr<const Mesh> Load(const std::string& name);
    // A primitive name or a file name.
    static std::shared_ptr<const Mesh> Resolve(const std::string& name);
    // Parses the text of an .obj file; false with a reason.
    static bool ParseObj(const std::string& text, Mesh& out, std::string& error);
    static void ClearLoaded();
};

}  // namespace engine
