// Headless parts of the renderer: mesh files, materials, post volumes, quality levels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "support/Harness.h"

namespace {

// Table-driven: each text is parsed from memory, then a good one is judged by its index count and
// normals, a bad one by a fragment of the message ParseObj leaves in err.
TEST(ObjMesh, ParsesFacesAndRejectsBadFiles) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        // Counted after polygons are split, three indices each: the quad "f 1 2 3 4" gives 2
        // triangles and so 6 indices. Not read for rows that must fail.
        size_t triangles;
        const char* error;
    };
    // A negative index counts back from the last vertex read, so with three vertices -3 -2 -1
    // names the same corners as 1 2 3. Position and texture indices have their own limits: 2/2
    // fails with three vertices because there is a single vt.
    const Case cases[] = {
        {"quad fan", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n", true, 2, ""},
        {"with normals", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 -1\nf 1//1 2//1 3//1\n", true, 1, ""},
        {"negative indices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", true, 1, ""},
        {"with uvs and comments", "# x\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1\n", true, 1, ""},
        {"index past the end", "v 0 0 0\nv 1 0 0\nf 1 2 3\n", false, 0, "line 3: bad face index '3'"},
        {"two corners", "v 0 0 0\nv 1 0 0\nf 1 2\n", false, 0, "three corners"},
        {"bad vertex", "v 0 zero 0\n", false, 0, "line 1: bad v"},
        {"no faces", "v 0 0 0\n", false, 0, "no faces"},
        {"texture index past the end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2 3/1\n", false, 0, "bad face index '2/2'"},
        {"bad texture coordinate", "vt 0.5\n", false, 0, "line 1: bad vt"},
    };
    for (const auto& c : cases) {
        // Mesh and message are new for each row, so neither geometry nor error text can carry over
        // from the row before.
        engine::Mesh m;
        std::string err;
        bool ok = engine::MeshLibrary::ParseObj(c.text, m, err);
        EXPECT_EQ(ok, c.ok) << c.name << ": " << err;
        if (ok) {
            EXPECT_EQ(m.indices.size(), c.triangles * 3) << c.name;
            // One row supplies a vn; in the others, normals that the parser fills in by itself
            // must have unit length too.
            for (auto& n : m.normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f) << c.name;
        } else {
            EXPECT_NE(err.find(c.error), std::string::npos) << c.name << ": " << err;
        }
    }
}

TEST(ObjMesh, TextureCoordinatesFollowTheirCorners) {
    // Two triangles share the corners 1 and 3 but with other coordinates there: those
    // corners are split, each keeping its own.
    const char* text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0.5 0.5\n"
                       "f 1/1 2/2 3/3\nf 1/4 3/4 4\n";
    engine::Mesh m;
    std::string err;
    ASSERT_TRUE(engine::MeshLibrary::ParseObj(text, m, err)) << err;
    // A vertex is a distinct pair of position and texture index: 1/1, 2/2, 3/3, 1/4, 3/4 and the
    // bare 4 make six from four positions. Without the split there would be four, and the second
    // triangle would overwrite coordinates of the first.
    ASSERT_EQ(m.positions.size(), 6u);
    // The two lists run in parallel, which is what lets one index pick both position and
    // coordinate in the checks below.
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    // Indices keep the order of the face lines: 0 to 2 are the first triangle, 3 to 5 the second.
    // So index 1 is corner 2/2 and reads the second vt, while index 3 is corner 1/4 and reads the
    // fourth.
    EXPECT_EQ(m.uvs[m.indices[1]], engine::Vector2(1, 0));
    EXPECT_EQ(m.uvs[m.indices[2]], engine::Vector2(1, 1));
    EXPECT_EQ(m.uvs[m.indices[3]], engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(m.uvs[m.indices[5]], engine::Vector2(0, 0)) << "a corner without one reads (0, 0)";
    // Every primitive has one per vertex.
    for (const char* p : {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"})
        EXPECT_EQ(engine::MeshLibrary::Primitive(p)->uvs.size(), engine::MeshLibrary::Primitive(p)->positions.size()) << p;
}

TEST(ObjMesh, ContentMeshLoadsAndMissingOneIsLoggedAndDrawnAsPlaceholder) {
    wmtest::Harness h;
    // The library is reached without an object, so its state could outlast an earlier test; it is
    // cleared before the first Load here.
    engine::MeshLibrary::ClearLoaded();
    // An assert, since without this content file "Good" would be drawn as a placeholder as well
    // and the comparison with "Bad" would tell nothing.
    ASSERT_NE(engine::MeshLibrary::Load("LampShade"), nullptr);
    h.LoadSceneText("m", R"({"objects": [
        {"name": "Good", "components": [{"type": "MeshRenderer", "fields": {"mesh": "LampShade"}}]},
        {"name": "Bad", "components": [{"type": "MeshRenderer", "fields": {"mesh": "NoSuchMesh"}}]}]})");
    auto* good = wmtest::Harness::Find("Good")->GetComponent<engine::MeshRenderer>();
    auto* bad = wmtest::Harness::Find("Bad")->GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(good->placeholder());
    EXPECT_TRUE(bad->placeholder());
    ASSERT_NE(bad->mesh(), nullptr);  // still drawn, as a box
    // The scene gives the bare name; the logged path shows that folder and extension are added to
    // it, which tells an author which file to supply.
    EXPECT_TRUE(h.log().ContainsError("meshes/NoSuchMesh.obj"));
}

TEST(Material, SharedAssetReachesEveryUserUntilOneTakesItsOwnCopy) {
    wmtest::Harness h;
    auto shared = std::make_shared<engine::Material>();
    shared->SetColor("_MainColor", engine::Color::red());
    auto* a = engine::GameObject::Create("A")->AddComponent<engine::MeshRenderer>();
    auto* b = engine::GameObject::Create("B")->AddComponent<engine::MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Writes through b into the one object both renderers hold, replacing the red, so a is
    // expected to draw green although it was not touched.
    b->sharedMaterial().SetColor("_MainColor", engine::Color::green());
    EXPECT_EQ(a->drawnMaterial().mainColor().g, 1.0f);
    // The call to material() is what separates a from the shared asset; the blue goes into a's own
    // copy. Using sharedMaterial() here would turn b blue too.
    a->material().SetColor("_MainColor", engine::Color::blue());
    EXPECT_EQ(a->drawnMaterial().mainColor().b, 1.0f);
    EXPECT_EQ(b->drawnMaterial().mainColor().g, 1.0f);
    // Green has no blue part, so a nonzero value here would mean that the write to a had leaked
    // into the shared material.
    EXPECT_EQ(b->drawnMaterial().mainColor().b, 0.0f);
    // Emission adds nothing until switched on.
    engine::Material m;
    // The colour is stored even while emission is off and merely reads as black. Setting the flag
    // afterwards brings back the stored white without setting it again.
    m.SetColor("_EmissionColor", engine::Color::white());
    EXPECT_EQ(m.emissionColor().r, 0.0f);
    m.emission = true;
    EXPECT_EQ(m.emissionColor().r, 1.0f);
}

TEST(PostProcessVolume, ActiveFlagsWeightAndPlacement) {
    wmtest::Harness h;
    h.LoadSceneText("pp", R"({"objects": [
        {"name": "Global", "components": [{"type": "PostProcessVolume", "fields": {"weight": 0.5, "profile": {
            "filmGrain": {"active": true, "intensity": 0.8},
            "chromaticAberration": {"active": false, "intensity": 1}}}}]},
        {"name": "Local", "transform": {"position": [10, 0, 0]}, "components": [{"type": "PostProcessVolume",
            "fields": {"isGlobal": false, "size": [2, 2, 2], "blendDistance": 2, "priority": 1,
                       "profile": {"vignette": {"intensity": 0.6}}}}]}]})");
    auto* global = wmtest::Harness::Find("Global")->GetComponent<engine::PostProcessVolume>();
    EXPECT_NE(global->profile.TryGetFilmGrain(), nullptr);
    EXPECT_EQ(global->profile.TryGetVignette(), nullptr);  // not in the file: no override

    // Evaluate takes the viewer's position and blends the volumes of the loaded scene for it. The
    // film grain is 0.8 at weight 0.5, hence 0.4.
    auto fx = engine::PostProcessVolume::Evaluate({0, 0, 0});
    EXPECT_NEAR(fx.grain, 0.4f, 1e-5f);     // half weight
    EXPECT_EQ(fx.chromatic, 0.0f);          // present but inactive
    EXPECT_EQ(fx.vignette, 0.0f);           // local volume far away
    // Inside the local box the full 0.6 applies. Its JSON gives neither a weight nor an active
    // flag, so an effect that is listed counts as on, at full weight, by default.
    EXPECT_NEAR(engine::PostProcessVolume::Evaluate({10, 0, 0}).vignette, 0.6f, 1e-5f);
    // The box is 2 wide around x = 10 and ends at x = 11. The point is 1 beyond it, half of the
    // blend distance of 2, so 0.6 * 0.5 = 0.3.
    EXPECT_NEAR(engine::PostProcessVolume::Evaluate({12, 0, 0}).vignette, 0.3f, 1e-5f);  // half way through the blend

    // The profile is changed in place and the scene is not reloaded: the next Evaluate must
    // already see the new flag, giving 1 * 0.5 = 0.5.
    global->profile.TryGetChromaticAberration()->active = true;
    EXPECT_NEAR(engine::PostProcessVolume::Evaluate({0, 0, 0}).chromatic, 0.5f, 1e-5f);
    global->weight = 0;
    EXPECT_EQ(engine::PostProcessVolume::Evaluate({0, 0, 0}).grain, 0.0f);
}

TEST(QualitySettings, LevelsComeFromTheProjectAndChangeTheFrame) {
    wmtest::Harness h;
    auto names = engine::QualitySettings::names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "Low");
    // Levels out of range are clamped instead of refused: with three levels 99 becomes 2, and -4
    // becomes 0.
    engine::QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    engine::QualitySettings::SetQualityLevel(-4);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);

    h.LoadScene("RenderLab");
    auto* rs = h.runtime().Get<engine::RenderSystem>();
    ASSERT_NE(rs, nullptr);
    engine::FrameData low, high;
    // Built at level 0, left over from the clamped -4 above; loading the scene must not change it.
    // Moving the clamp checks below this line would alter what "low" means.
    rs->BuildFrame(low);
    engine::QualitySettings::SetQualityLevel(2);
    rs->BuildFrame(high);
    EXPECT_LT(low.renderScale, high.renderScale);
    EXPECT_FALSE(low.post);
    EXPECT_TRUE(high.post);
    // These two counts depend on what RenderLab contains, so edits to that scene can require new
    // numbers here.
    EXPECT_GT(high.opaque.size(), 10u);
    EXPECT_EQ(high.lights.size(), 2u);
}

TEST(RenderSystem, HeadlessDrawsNothingAndScreenshotSaysWhy) {
    wmtest::Harness h;
    h.LoadScene("RenderLab");
    h.Step(3);
    auto* rs = h.runtime().Get<engine::RenderSystem>();
    EXPECT_FALSE(rs->drawing());
    std::string why;
    // The harness's home folder is a permitted place for a new PNG, so the refusal comes from the
    // missing drawing device and not from the path.
    EXPECT_FALSE(rs->Screenshot(h.home() + "/x.png", &why));
    EXPECT_NE(why.find("headless"), std::string::npos);
}

TEST(Camera, HighestDepthDrawsAndCulledObjectsAreLeftOut) {
    wmtest::Harness h;
    h.LoadSceneText("c", R"({"objects": [
        {"name": "A", "components": [{"type": "Camera", "fields": {"depth": 0}}]},
        {"name": "B", "components": [{"type": "Camera", "fields": {"depth": 2}}]},
        {"name": "InFront", "transform": {"position": [0, 0, 5]}, "components": [{"type": "MeshRenderer"}]},
        {"name": "Behind", "transform": {"position": [0, 0, -5]}, "components": [{"type": "MeshRenderer"}]}]})");
    EXPECT_EQ(engine::Camera::main()->gameObject()->name, "B");
    // Camera::main() has to choose again among the active cameras: with B (depth 2) switched off,
    // A (depth 0) takes over, and the frame below is built from A.
    wmtest::Harness::Find("B")->SetActive(false);
    EXPECT_EQ(engine::Camera::main()->gameObject()->name, "A");
    engine::FrameData f;
    h.runtime().Get<engine::RenderSystem>()->BuildFrame(f);
    // A stands at the origin and looks along +z, so the mesh at z 5 is kept and the one at z -5 is
    // culled.
    EXPECT_EQ(f.opaque.size(), 1u);
}

// Each mesh lists only the lamps whose range reaches it, strongest first, at most the
// level's pixel light count; the sun reaches everything.
TEST(RenderSystem, MeshesListOnlyTheLightsThatReachThem) {
    wmtest::Harness h;
    // The z positions 6, 20, 14 and 6.5 are all different because the checks find each mesh by its
    // z. OnlySun is over 10 m from every lamp, whose ranges are 3 or 4; Glow stands near two lamps
    // but is unlit, so its list must be empty.
    h.LoadSceneText("lights", R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera"}]},
        {"name": "Sun", "transform": {"rotation": [50, 0, 0]}, "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 0.2}}]},
        {"name": "Near", "transform": {"position": [0, 0, 5.2]}, "components": [{"type": "Light", "fields": {"range": 3}}]},
        {"name": "Weak", "transform": {"position": [0, 2, 5]}, "components": [{"type": "Light", "fields": {"range": 4, "intensity": 0.3}}]},
        {"name": "Far", "transform": {"position": [4, 0, 18.8]}, "components": [{"type": "Light", "fields": {"range": 3}}]},
        {"name": "ByTwoLamps", "transform": {"position": [0, 0, 6]}, "components": [{"type": "MeshRenderer"}]},
        {"name": "ByFarLamp", "transform": {"position": [4, 0, 20]}, "components": [{"type": "MeshRenderer"}]},
        {"name": "OnlySun", "transform": {"position": [-5, 0, 14]}, "components": [{"type": "MeshRenderer"}]},
        {"name": "Glow", "transform": {"position": [0, 0, 6.5]}, "components": [{"type": "MeshRenderer", "fields": {"material": {"unlit": true}}}]}]})");
    auto* rs = h.runtime().Get<engine::RenderSystem>();
    // Keeps the order in which the mesh lists its lights, so comparing the vectors checks the
    // ranking as well as the choice. The sun has the lowest intensity, 0.2, and is still expected
    // first.
    auto lightsOf = [](const engine::FrameData& f, float z) {
        std::vector<float> out;  // the listed lights by their distance along z (the sun: -1)
        for (const auto& d : f.opaque)
            if (std::abs(d.center.z - z) < 0.01f)
                for (int k = 0; k < d.lightCount; ++k) {
                    // A mesh's light indices point into the light list of the same frame, so both
                    // must come from one BuildFrame.
                    const auto& l = f.lights[d.lightIndex[k]];
                    out.push_back(l.type == 1 ? -1.0f : l.position.z);
                }
        return out;
    };
    struct Case {
        int level;
        float meshZ;
        std::vector<float> lights;
    };
    const Case cases[] = {
        {2, 6, {-1, 5.2f, 5}}, {2, 20, {-1, 18.8f}}, {2, 14, {-1}}, {2, 6.5f, {}},
        {0, 6, {-1, 5.2f}},  // Low keeps two: the sun, then the strong lamp over the weak one
        {0, 20, {-1, 18.8f}},
    };
    for (const Case& c : cases) {
        engine::QualitySettings::SetQualityLevel(c.level);
        engine::FrameData f;
        rs->BuildFrame(f);
        // All four lights stay in the frame at either level; the limit that drops the weak lamp at
        // level 0 applies to each mesh's own list.
        EXPECT_EQ(f.lights.size(), 4u);
        EXPECT_EQ(lightsOf(f, c.meshZ), c.lights) << "level " << c.level << ", mesh at z " << c.meshZ;
    }
}

// A lamp behind every face of a box or quad the camera sees (in the next room, beyond
// the wall), or whose range ends short of the mesh, adds nothing there, so the mesh
// does not list it; one on the seen side within reach does.
TEST(RenderSystem, LightsBehindTheSeenFacesAreLeftOut) {
    wmtest::Harness h;
    // The camera at the origin looks along +z at a wall box (faces at z 4.9 and 5.1) and
    // down at a floor quad below it (turned to face up, at y -1).
    const std::string room = R"({"objects": [
        {"name": "Cam", "transform": {"position": [0, 0, 0]}, "components": [{"type": "Camera"}]},
        {"name": "Wall", "transform": {"position": [0, 0, 5], "scale": [6, 3, 0.2]}, "components": [{"type": "MeshRenderer"}]},
        {"name": "Floor", "transform": {"position": [0, -1, 3], "rotation": [-90, 0, 0], "scale": [4, 4, 1]},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "Quad"}}]},
        {"name": "Light", )";
    auto* rs = h.runtime().Get<engine::RenderSystem>();
    engine::QualitySettings::SetQualityLevel(2);
    struct Case {
        const char* name;
        const char* light;  // fields and transform of the one light
        bool wall, floor;   // whether each lists it
    };
    // The lists go by facing and reach, not by what blocks the way: a lamp behind the wall still
    // counts for the floor. The short lamp reaches z 4.5 and the wall starts at 4.9, though the
    // wall's bounding sphere, radius about 3.36, would begin near 1.64. The lamp at x 3.5 is past
    // the wall's end at x 3 and behind its front plane, the one face the camera sees.
    const Case cases[] = {
        {"lamp in front of the wall, above the floor", R"("transform": {"position": [0, 0.5, 3.5]}, "components": [{"type": "Light", "fields": {"range": 6}}])", true, true},
        {"lamp behind the wall", R"("transform": {"position": [0, 0, 6]}, "components": [{"type": "Light", "fields": {"range": 6}}])", false, true},
        {"lamp under the floor", R"("transform": {"position": [0, -1.5, 3]}, "components": [{"type": "Light", "fields": {"range": 6}}])", true, false},
        {"lamp whose range ends short of the wall (not of its bounding sphere)", R"("transform": {"position": [0, 0, 1.5]}, "components": [{"type": "Light", "fields": {"range": 3}}])", false, true},
        {"lamp beside the wall, past its end", R"("transform": {"position": [3.5, 0, 5]}, "components": [{"type": "Light", "fields": {"range": 6}}])", false, true},
        {"spot behind the wall", R"("transform": {"position": [0, 0, 6], "rotation": [0, 180, 0]}, "components": [{"type": "Light", "fields": {"type": "Spot", "range": 6}}])", false, true},
        {"moon falling on the wall's back", R"("transform": {"rotation": [30, 180, 0]}, "components": [{"type": "Light", "fields": {"type": "Directional"}}])", false, true},
        {"moon falling on its front", R"("transform": {"rotation": [30, 0, 0]}, "components": [{"type": "Light", "fields": {"type": "Directional"}}])", true, true},
        {"moon from below, behind the wall", R"("transform": {"rotation": [-60, 180, 0]}, "components": [{"type": "Light", "fields": {"type": "Directional"}}])", false, false},
    };
    for (const Case& c : cases) {
        // The room text stops inside the light's object, after its name; the case adds the
        // remaining fields, and "}]}" closes the object, the list and the scene.
        h.LoadSceneText("faces", room + c.light + "}]}");
        engine::FrameData f;
        rs->BuildFrame(f);
        // The light stays in the frame even when no mesh lists it, as in the last case. With
        // exactly one light, a nonzero lightCount can mean no other.
        ASSERT_EQ(f.lights.size(), 1u) << c.name;
        bool listed[2] = {false, false};
        // Slot 0 is the wall and slot 1 the floor, told apart by shape: the Quad is flat, the wall
        // is not.
        for (const auto& d : f.opaque) listed[d.mesh->shape == engine::Mesh::Shape::Flat ? 1 : 0] = d.lightCount > 0;
        EXPECT_EQ(listed[0], c.wall) << c.name << ": wall";
        EXPECT_EQ(listed[1], c.floor) << c.name << ": floor";
    }
}

// A round body small on screen is drawn with its coarse mesh; near, with the full one.
// The drawn picture's size counts, so Low (drawn smaller) goes coarse sooner.
TEST(RenderSystem, SmallRoundBodiesOnScreenTakeTheirCoarseMesh) {
    wmtest::Harness h;
    auto* rs = h.runtime().Get<engine::RenderSystem>();
    // The switch distances in the table hold for a height of 720, so the size is set here instead
    // of taken from whatever was there before.
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    const auto full = engine::MeshLibrary::Primitive("Sphere");
    ASSERT_NE(full->coarse, nullptr);
    EXPECT_LT(full->coarse->indices.size(), full->indices.size() / 2);
    for (const char* name : {"Capsule", "Cylinder"}) EXPECT_NE(engine::MeshLibrary::Primitive(name)->coarse, nullptr) << name;
    EXPECT_EQ(engine::MeshLibrary::Primitive("Cube")->coarse, nullptr);
    struct Case {
        int level;
        float distance;  // of a 1 m ball from the camera
        bool coarse;
    };
    // The ball's bounds reach 0.87 m from its centre; 60 degrees high at 720 pixels is
    // 623 pixels per radian, so below 32 pixels means beyond 16.9 m at High (drawn at
    // full size) and 10.1 m at Low (drawn at 0.6).
    const Case cases[] = {{2, 3, false}, {2, 16, false}, {2, 18, true}, {2, 60, true}, {0, 9.5f, false}, {0, 11, true}};
    // Worked through: at High 0.87 * 623 / 16 is about 33.9 pixels, full mesh, and at 18 m 30.1,
    // coarse. At Low the scale is 623 * 0.6 = 374, so 9.5 m gives 34.2 and 11 m gives 29.6.
    for (const Case& c : cases) {
        // The far plane at 100 keeps the ball at 60 m in view; were it culled, there would be no
        // mesh to look at.
        h.LoadSceneText("lod", R"({"objects": [
            {"name": "Cam", "components": [{"type": "Camera", "fields": {"farClipPlane": 100}}]},
            {"name": "Ball", "transform": {"position": [0, 0, )" + std::to_string(c.distance) + R"(]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere"}}]}]})");
        engine::QualitySettings::SetQualityLevel(c.level);
        engine::FrameData f;
        rs->BuildFrame(f);
        ASSERT_EQ(f.opaque.size(), 1u);
        // Compares identity, not shape, so the scene's sphere must be the same shared primitive
        // that was fetched above.
        EXPECT_EQ(f.opaque[0].mesh == full->coarse, c.coarse) << "level " << c.level << " at " << c.distance << " m";
    }
}

}  // namespace
