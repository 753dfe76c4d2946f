/*
 * Adds the blood-seal puzzle pieces to a scene that is already laid out as JSON: statue and frame
 * displays, pools of blood, sinking stones, weight notches and the references between them.
 * AddPaths has to run before Extend, with the owners' paths already in the map, because it records
 * where each piece of blood hangs and Extend builds blood by looking those entries up. Extend
 * first turns and moves objects to suit their walls, then walks the design objects and handles
 * each by its type. It changes the entries of built in place and appends objects that stand on
 * their own to both built and order. References are plain strings, a path followed by "#" and a
 * component type, so a name built here must match the path written for it elsewhere.
 */
#include "Seals.h"

#include <cmath>

namespace scenebuild::seals {
namespace {

Json V3(double x, double y, double z) {
    auto r = [](double v) {
        double k = std::round(v * 1000.0) / 1000.0;
        return k == 0 ? 0.0 : k;
    };
    return Json::array({r(x), r(y), r(z)});
}

// Takes the first three entries and sets alpha to 1, so a colour that already has an alpha may be
// passed too. The array must hold at least three entries, since indexing a const array is not
// range checked.
Json Rgba(const Json& c) { return Json::array({c[0], c[1], c[2], 1}); }

// Leaving emission out gives a null Json, and then neither the emission colour nor the emission
// flag is written. Position and scale are relative to the object that takes the part as a child.
Json Part(const std::string& name, const std::string& mesh, const Json& pos, const Json& scale,
          const Json& color, const Json& emission = Json()) {
    Json m = {{"colors", {{"_MainColor", Rgba(color)}}}};
    if (!emission.is_null()) {
        m["colors"]["_EmissionColor"] = Rgba(emission);
        m["emission"] = true;
    }
    return {{"name", name},
            {"transform", {{"position", pos}, {"scale", scale}}},
            {"components",
             Json::array({{{"type", "MeshRenderer"}, {"fields", {{"mesh", mesh}, {"material", m}}}}})}};
}

const Json kStone = Json::array({0.3, 0.29, 0.28});
const Json kBlood = Json::array({0.32, 0.02, 0.02});
const Json kBloodGlow = Json::array({0.55, 0.03, 0.02});

// The pointer leads into objects itself, so it holds only while that array is left unchanged. With
// duplicate names the first one wins.
const Json* Find(const Json& objects, const std::string& name) {
    for (const auto& o : objects)
        if (o.value("name", std::string()) == name) return &o;
    return nullptr;
}

// The registered type a design object is built as.
std::string TypeOf(const Json& o) {
    // Only PictureControl carries its variant in the type, as in "PictureControl:frames". A
    // variant on another class is ignored, and an object with no class gives an empty type that
    // matches none of the branches in Extend.
    std::string cls = o.value("class", std::string());
    if (o.contains("variant") && cls == "PictureControl") cls += ":" + o["variant"].get<std::string>();
    return cls;
}

// Returns a copy, and an empty object when there is no config, so callers can ask for a key with a
// default without checking first.
Json Config(const Json& o) { return o.value("config", Json::object()); }

// The first object of that type whose "after" lists name, or else the first of that type.
const Json* Owner(const Json& objects, const std::string& type, const std::string& name) {
    // Remembers the first object of the type as a fallback while the search goes on for one that
    // names the predecessor. With seals A and B, where only B lists "statue2" in its "after",
    // asking for "statue2" gives B and asking for an unlisted name gives A. The result is null
    // only when no object has the type.
    const Json* first = nullptr;
    for (const auto& o : objects) {
        if (TypeOf(o) != type) continue;
        if (!first) first = &o;
        for (const auto& a : o.value("after", Json::array()))
            if (a == name) return &o;
    }
    return first;
}

// Looks up with find because the map is const here and an unknown name must not become an entry.
// Callers see an unknown name as an empty path.
std::string PathOf(const std::map<std::string, std::string>& paths, const std::string& name) {
    auto it = paths.find(name);
    return it == paths.end() ? std::string() : it->second;
}

// The fields of the object's component of that type (added when missing).
Json& Fields(Json& obj, const std::string& type) {
    // An object without components works too: the lookup creates a null, which loops zero times
    // and becomes an array at push_back. The returned reference points inside that array, so a
    // later call that adds a component to the same object can leave it dangling. Finish writing
    // through one reference before asking for the next.
    for (auto& c : obj["components"])
        if (c["type"] == type) {
            if (!c.contains("fields")) c["fields"] = Json::object();
            return c["fields"];
        }
    obj["components"].push_back({{"type", type}, {"fields", Json::object()}});
    return obj["components"].back()["fields"];
}

// An item's look without its stand, lowered so it rests on the origin: what a statue or frame shows.
Json ShownLook(const Json* item) {
    // Only the direct parts of the item's first child are looked at. A null item, or one without
    // children, gives an empty array, so the display is still made but has nothing to show.
    Json parts = Json::array();
    if (!item || !item->contains("children") || (*item)["children"].empty()) return parts;
    const Json& model = (*item)["children"][0];
    // dy is the height of the stand's top: its centre plus half its height. A stand centred at 0.5
    // and 1.0 high gives 1.0, so a part at 1.2 drops to 0.2. Without a stand dy stays 0 and the
    // parts keep their height.
    double dy = 0;
    for (const auto& p : model.value("children", Json::array()))
        if (p["name"] == "Stand")
            dy = p["transform"]["position"][1].get<double>() + p["transform"]["scale"][1].get<double>() / 2;
    // Loops over copies, so the item lying in the room keeps its own stand and heights.
    for (auto p : model.value("children", Json::array())) {
        if (p["name"] == "Stand") continue;
        auto& pos = p["transform"]["position"];
        pos = V3(pos[0], pos[1].get<double>() - dy, pos[2]);
        parts.push_back(p);
    }
    return parts;
}

// A seal's blood: a pool on the floor and a smear at `at`, glowing; it reports to the blood condition.
Json BloodObject(const std::string& name, const Json& at, const Json& smear, const std::string& condition,
                 bool ownFade) {
    // An empty condition leaves out the reporting component. With ownFade the blood gets its own
    // SealFade; Blood1 passes false and carries the SealFade on the seal itself. The smear's
    // position is relative to the blood object, not to the owner.
    Json comps = Json::array();
    if (!condition.empty())
        comps.push_back({{"type", "BloodObjectCondition"},
                         {"fields", {{"bloodListCondition", condition + "#BloodListCondition"}}}});
    if (ownFade) comps.push_back({{"type", "SealFade"}});
    return {{"name", name},
            {"transform", {{"position", at}}},
            {"components", comps},
            {"children",
             Json::array({Part("Pool", "Cylinder", V3(0, 0.015, 0), V3(1.1, 0.015, 0.8), kBlood, kBloodGlow),
                          Part("Smear", "Cube", smear, V3(0.5, 0.7, 0.02), kBlood, kBloodGlow)})}};
}

// A stone that sinks into the floor when its seal opens.
Json SinkingStone(const std::string& name, const Json& at, const Json& size) {
    // The block is centred at half its height so that it rests on the object's origin. For a size
    // of 1.6 by 0.9 by 0.5 the block's centre is at 0.45, and the sigil sits at height 0.54 and
    // depth 0.26, just clear of the front face at 0.25.
    return {
        {"name", name},
        {"transform", {{"position", at}}},
        {"components",
         Json::array({{{"type", "BoxCollider"},
                       {"fields", {{"center", V3(0, size[1].get<double>() / 2, 0)}, {"size", size}}}},
                      {{"type", "Animator"}, {"fields", {{"controller", "SealStone"}}}}})},
        {"children",
         Json::array(
             {Part("Block", "Cube", V3(0, size[1].get<double>() / 2, 0), size, kStone),
              Part("Sigil", "Cube", V3(0, size[1].get<double>() * 0.6, size[2].get<double>() / 2 + 0.01),
                   V3(0.3, 0.3, 0.01), Json::array({0.2, 0.05, 0.04}), Json::array({0.25, 0.02, 0.02}))})}};
}

// A display of a statue or frame: hidden until the item is set there.
Json Display(const std::string& item, const Json& at, const Json* itemObj, const Json& comps,
             const Json& tagLayer) {
    // The "show_" prefix must stay the same as in the itemDisplay path that Extend writes, or the
    // mapping points at no object.
    Json d = {{"name", "show_" + item},
              {"active", false},
              {"transform", {{"position", at}}},
              {"components", comps},
              {"children", ShownLook(itemObj)}};
    // The comma joins both assignments under the one condition, so tag and layer are set together
    // or not at all.
    if (!tagLayer.is_null()) d["tag"] = tagLayer[0], d["layer"] = tagLayer[1];
    return d;
}

}  // namespace

// Works in two passes. The first hangs each listed piece of blood under the object whose config
// names it in bloodObj; the second gives paths to the stones that Extend adds as objects of their
// own.
void AddPaths(const Json& objects, std::map<std::string, std::string>& paths) {
    for (const auto& cond : objects) {
        if (TypeOf(cond) != "BloodListCondition") continue;
        for (const auto& b : Config(cond).value("lstBloodObjectConditions", Json::array())) {
            const std::string blood = b;
            std::string where;
            // There is no break, so if several objects name the same blood the last one decides. A
            // DemonHand's blood goes under its stone and not under the hand: a hand "HandA" with
            // no stoneBloodAnim yields "Objects/HandA_stone/" plus the blood's name. Extend uses
            // the same default name, and the two have to agree.
            for (const auto& o : objects) {
                const Json cfg = Config(o);
                if (cfg.value("bloodObj", std::string()) != blood) continue;
                if (TypeOf(o) == "DemonHand")
                    where = "Objects/" + cfg.value("stoneBloodAnim", o["name"].get<std::string>() + "_stone");
                else
                    where = PathOf(paths, o["name"]);
            }
            // Blood that no object claims, or whose owner has no path, falls to a Blood1 seal. If
            // that gives no path either, nothing is written for it here.
            if (where.empty())
                if (const Json* seal = Owner(objects, "Blood1", "")) where = PathOf(paths, (*seal)["name"]);
            if (!where.empty()) paths[blood] = where + "/" + blood;
        }
    }
    // Extend reads the Necklace entries back when it writes the "#Animator" references, so they
    // must be in the map before it runs.
    for (const auto& o : objects) {
        const Json cfg = Config(o);
        if (TypeOf(o) == "DemonHand" && cfg.contains("stoneBloodAnim"))
            paths[cfg["stoneBloodAnim"]] = "Objects/" + cfg["stoneBloodAnim"].get<std::string>();
        if (TypeOf(o) == "Necklace")
            for (const auto& a : cfg.value("lstAnimators", Json::array()))
                paths[a] = "Objects/" + a.get<std::string>();
    }
}

// Seals the player walks up to face into their room: a statue or stone standing free turns its back
// to the nearest wall, and a frame hangs on that wall.
void FaceTheRoom(const Json& objects, std::map<std::string, Json>& built, const AwayFromWall& awayFromWall) {
    for (const auto& o : objects) {
        const std::string type = TypeOf(o);
        // (The balance statues keep one bearing for the three: their notches line the same wall.)
        if (type != "BodyStatue2" && type != "PictureFrame" && type != "Necklace" && type != "StatueHand" &&
            type != "Blood1")
            continue;
        auto it = built.find(o["name"]);
        // A rotation that is already set wins, and the wall is then not looked up. Such a frame
        // also keeps its position.
        if (it == built.end() || it->second["transform"].contains("rotation")) continue;
        double yaw = 0, metres = 0;
        // The callback fills yaw and metres and returns whether it found a wall. An empty callback
        // or a false result leaves the object as it stands.
        if (!awayFromWall || !awayFromWall(o["name"], yaw, metres)) continue;
        Json& t = it->second["transform"];
        t["rotation"] = V3(0, yaw, 0);
        if (type == "PictureFrame") {
            // The facing direction is (sin yaw, cos yaw), so subtracting it moves the frame back
            // towards the wall, stopping 0.05 short of it. With yaw 90 and metres 2, x drops by
            // 1.95 and z stays the same.
            const double rad = yaw * 3.14159265358979 / 180, back = metres - 0.05;
            t["position"] = V3(t["position"][0].get<double>() - back * std::sin(rad), t["position"][1],
                               t["position"][2].get<double>() - back * std::cos(rad));
        }
    }
}

void Extend(const Json& objects, std::map<std::string, Json>& built, std::vector<std::string>& order,
            const std::map<std::string, std::string>& paths,
            const std::function<const Json*(const std::string&)>& item, const AwayFromWall& awayFromWall) {
    FaceTheRoom(objects, built, awayFromWall);
    // All the blood reports to this one path. If there are several BloodListCondition objects the
    // last one is used; if there are none it stays empty and BloodObject leaves the component out.
    std::string condition;
    for (const auto& o : objects)
        if (TypeOf(o) == "BloodListCondition") condition = PathOf(paths, o["name"]);
    // Blood objects go where AddPaths put them; this finds the one to build under an owner.
    auto bloodFor = [&](const std::string& ownerPath) {
        // The path alone decides: an entry matches when it is exactly the owner's path, a slash
        // and its own name, as "Objects/Seal/Blood_A" does for "Objects/Seal". Names come out in
        // the map's sorted order.
        std::vector<std::string> out;
        for (const auto& [name, path] : paths)
            if (path == ownerPath + "/" + name) out.push_back(name);
        return out;
    };

    for (const auto& o : objects) {
        const std::string name = o["name"], type = TypeOf(o);
        auto it = built.find(name);
        if (it == built.end()) continue;
        // This reference stays good while branches below insert new entries, because std::map does
        // not move its elements. Another container for built would break that.
        Json& obj = it->second;
        const Json cfg = Config(o);
        const std::string self = PathOf(paths, name);

        if (type == "BodyStatue2" || type == "BodyStatue" || type == "PictureFrame") {
            // Every item the statue or frame accepts, each with the model it shows.
            std::vector<std::string> accepts;
            if (type == "BodyStatue2")
                for (const auto& a : o.value("needsAny", Json::object()).value("of", Json::array()))
                    accepts.push_back(a);
            if (type == "PictureFrame")
                for (const auto& a : cfg.value("accepts", Json::array())) accepts.push_back(a);
            // The scales take anything that is an item and has a Weight, so each BodyStatue
            // accepts the same full set. The notch height below relies on this, as its total is
            // summed over accepts.
            if (type == "BodyStatue")
                for (const auto& w : objects)
                    if (Config(w).contains("Weight") && w.value("item", false)) accepts.push_back(w["name"]);
            Json list = Json::array();
            // The 1.07 for a BodyStatue is also the base height in the notch sum further down, so
            // the two must change together.
            const Json at = type == "PictureFrame" ? V3(0, 1.6, 0.03)
                            : type == "BodyStatue" ? V3(0, 1.07, 0)
                                                   : V3(0, 1.02, 0.2);
            for (const auto& a : accepts) {
                const Json* itemObj = item(a);
                Json mapping = {{"itemName", a}, {"itemDisplay", self + "/show_" + a}};
                Json comps = Json::array();
                // Stays null for a BodyStatue2, whose displays therefore get no tag, no layer and
                // no ItemName.
                Json tl;
                if (type == "BodyStatue") {
                    mapping["Statue"] = PathOf(paths, a);
                    const Json* w = Find(objects, a);
                    comps.push_back(
                        {{"type", "BoxCollider"},
                         {"fields", {{"center", V3(0, 0.15, 0)}, {"size", V3(0.45, 0.35, 0.45)}}}});
                    comps.push_back({{"type", "StatueOwnedMapping"},
                                     {"fields",
                                      {{"bodyStatue", self + "#BodyStatue"},
                                       {"Weight", w ? Config(*w).value("Weight", 0.0) : 0.0}}}});
                    tl = Json::array({"Item", "Item"});
                } else if (type == "PictureFrame") {
                    mapping["PictureItem"] = PathOf(paths, a);
                    comps.push_back({{"type", "BoxCollider"}, {"fields", {{"size", V3(0.5, 0.62, 0.06)}}}});
                    comps.push_back({{"type", "PictureOwnedMapping"},
                                     {"fields", {{"pictureFrame", self + "#PictureFrame"}}}});
                    tl = Json::array({"Item", "Item"});
                }
                // A model that can be taken back is named like its item when looked at.
                if (!tl.is_null())
                    if (const Json* w = Find(objects, a); w && w->contains("nameKey"))
                        comps.push_back(
                            {{"type", "ItemName"}, {"fields", {{"itemNameKey", (*w)["nameKey"]}}}});
                Json d = Display(a, at, itemObj, comps, tl);
                if (type == "PictureFrame") {
                    // The canvas of the picture fills the frame, whatever stood under it.
                    d["children"] = Json::array();
                    Json look = ShownLook(itemObj);
                    // This colour is used when the item has no Canvas part. A Canvas colour holds
                    // four entries, as Rgba makes them, and erase(3) drops the alpha; erase throws
                    // if the fourth entry is not there.
                    Json colour = Json::array({0.4, 0.32, 0.22});
                    for (const auto& p : look)
                        if (p["name"] == "Canvas")
                            colour = p["components"][0]["fields"]["material"]["colors"]["_MainColor"],
                            colour.erase(3);
                    d["children"].push_back(Part("Canvas", "Cube", V3(0, 0, 0), V3(0.5, 0.62, 0.03), colour,
                                                 Json::array({0.04, 0.035, 0.03})));
                }
                obj["children"].push_back(d);
                list.push_back(mapping);
            }
            // f remains valid to the end of this branch because no component is added to obj after
            // this point.
            Json& f = Fields(obj, type);
            f["listDataRequiredMapping"] = list;
            f["boxCollider"] = self + "#BoxCollider";
            if (type == "PictureFrame")
                if (const Json* control = Owner(objects, "PictureControl:frames", name))
                    f["pictureControl"] = PathOf(paths, (*control)["name"]) + "#PictureControl:frames";
            if (type == "BodyStatue2")
                if (const Json* seal = Owner(objects, "Blood1", name))
                    f["mBlood"] = PathOf(paths, (*seal)["name"]) + "#Blood1";
            if (type == "BodyStatue") {
                if (const Json* bars = Owner(objects, "DoorCellBarNew", name))
                    f["doorCellBarNew"] = PathOf(paths, (*bars)["name"]) + "#DoorCellBarNew";
                // The notch carved behind the statue, at the height its own weight brings it to
                // once all the weights lie on the scales.
                double total = 0, mine = 0;
                for (const auto& a : accepts) {
                    const double w = Config(*Find(objects, a)).value("Weight", 0.0);
                    total += w;
                    if (a == cfg.value("itemNameCorrect", std::string())) mine = w;
                }
                // This equals 1.07 plus half the weight on the other statues, minus the full
                // weight on this one. With weights 0.1, 0.2 and 0.3 the total is 0.6: the statue
                // for 0.3 gets 1.07 + 0.3 - 0.45 = 0.92, and the one for 0.1 gets 1.22, so a
                // heavier item means a lower notch.
                const double notchY = 1.07 + 0.5 * total - 1.5 * mine;
                const Json& pos = obj["transform"]["position"];
                const double yaw =
                    obj["transform"].contains("rotation") ? obj["transform"]["rotation"][1].get<double>() : 0;
                // Behind a statue turned away from its wall; north of one standing free (where
                // the hall of scales has its wall and the candles under the notches).
                const double rad = yaw * 3.14159265358979 / 180;
                // A yaw of exactly 0 counts as standing free, whether it was written out or
                // missing, and puts the post at +z. Otherwise the post goes opposite to the facing
                // direction: yaw 90 places it 0.6 towards -x.
                const double dx = yaw == 0 ? 0 : -std::sin(rad), dz = yaw == 0 ? 1 : -std::cos(rad);
                // The notch and symbol are on the post's local +z side, so a post north of the
                // statue must turn 180 degrees to show them to it. Behind a turned statue the post
                // shares the statue's yaw.
                const double postYaw = yaw == 0 ? 180 : yaw;
                Json notch = {
                    {"name", name + "_notch"},
                    {"transform",
                     {{"position",
                       V3(pos[0].get<double>() + 0.6 * dx, pos[1], pos[2].get<double>() + 0.6 * dz)},
                      {"rotation", V3(0, postYaw, 0)}}},
                    {"children",
                     Json::array({Part("Post", "Cube", V3(0, 1.2, 0), V3(0.5, 2.4, 0.12), kStone),
                                  Part("Notch", "Cube", V3(0, notchY, 0.07), V3(0.5, 0.04, 0.03),
                                       Json::array({0.75, 0.6, 0.3}), Json::array({0.2, 0.15, 0.05})),
                                  Part("Symbol", "Sphere", V3(0, notchY + 0.14, 0.07), V3(0.12, 0.12, 0.02),
                                       Json::array({0.75, 0.6, 0.3}), Json::array({0.2, 0.15, 0.05}))})}};
                // The notch is not a child of the statue, so its position is worked out in the
                // statue's own space and it is added to both built and order.
                built[notch["name"]] = notch;
                order.push_back(notch["name"]);
            }
        } else if (type == "Blood1") {
            for (const auto& b : bloodFor(self))
                obj["children"].push_back(
                    BloodObject(b, V3(0, 0, 0.55), V3(0, 1.2, -0.38), condition, false));
            // Called only to make sure the component exists; the returned fields are left as they
            // are.
            Fields(obj, "SealFade");
        } else if (type == "DoorCellBarNew") {
            for (const auto& b : bloodFor(self))
                obj["children"].push_back(BloodObject(b, V3(0.5, 0, 0), V3(0, 1.3, 0), condition, true));
            // The bars and their blood each have a SealFade, and only the one on the bars has its
            // glowAmount set to 0.
            Fields(obj, "SealFade")["glowAmount"] = 0;
        } else if (type == "PictureControl:frames") {
            const std::string stone = name + "_stone";
            // Here the stone is a child of the control, and the blood is its sibling, matching the
            // path AddPaths gave it. For a DemonHand the stone stands on its own and the blood is
            // its child.
            obj["children"].push_back(SinkingStone(stone, V3(0, 0, 0), V3(1.6, 0.9, 0.5)));
            for (const auto& b : bloodFor(self))
                obj["children"].push_back(BloodObject(b, V3(0, 0.0, 0.7), V3(0, 0.6, -0.4), condition, true));
            Fields(obj, type)["bloodStoneAnim"] = self + "/" + stone + "#Animator";
            // The count check matters because indexing built with an unknown name would add an
            // empty object to the scene.
            if (built.count(cfg.value("objSpawn", std::string()))) built[cfg["objSpawn"]]["active"] = false;
        } else if (type == "DemonHand") {
            const std::string stone = cfg.value("stoneBloodAnim", name + "_stone");
            // The hand lies in its blood on the floor; the seal's stone stands beside it, clear of
            // the middle of the room.
            const Json& hp = obj["transform"]["position"];
            // The stone is shifted 1.3 along x and its blood shifted back by the same amount, so
            // the pool lands at the hand: a hand at x = 2 gives a stone at 3.3 and a pool at 2.
            // The smear's own 1.3 brings it back to the stone, at depth 0.26 just before the face
            // at 0.25. Change these offsets together.
            Json s = SinkingStone(stone, V3(hp[0].get<double>() + 1.3, hp[1], hp[2]), V3(0.6, 1.0, 0.5));
            for (const auto& b : bloodFor("Objects/" + stone))
                s["children"].push_back(BloodObject(b, V3(-1.3, 0, 0), V3(1.3, 0.6, 0.26), condition, true));
            built[stone] = s;
            order.push_back(stone);
        } else if (type == "StatueHand") {
            // The quartz shows in the statue's palm (no stand of its own there), once given the hand.
            auto q = built.find(cfg.value("quartzObj", std::string()));
            // A quartz that was not built, or that has no model, is left alone.
            if (q != built.end() && !q->second["children"].empty()) {
                q->second["active"] = false;
                Json& model = q->second["children"][0];
                Json kept = Json::array();
                // Each kept part is set to the same point, not lowered by the stand's height as in
                // ShownLook, so offsets between parts are not kept. The collider centre below uses
                // the same 0.05.
                for (auto p : model.value("children", Json::array()))
                    if (p["name"] != "Stand") p["transform"]["position"] = V3(0, 0.05, 0), kept.push_back(p);
                model["children"] = kept;
                // Its box goes with it: the look ray finds the quartz where it shows.
                for (auto& c : q->second["components"])
                    if (c.value("type", std::string()) == "BoxCollider" && c.contains("fields"))
                        c["fields"]["center"] = V3(0, 0.05, 0);
            }
        } else if (type == "Necklace") {
            // One setting per stone, in a ring on the necklace, shown once its stone is set.
            const int count = cfg.value("stonePart", 0);
            static const Json colours[4] = {Json::array({0.8, 0.1, 0.1}), Json::array({0.15, 0.7, 0.2}),
                                            Json::array({0.15, 0.3, 0.85}), Json::array({0.9, 0.6, 0.15})};
            Json parts = Json::array();
            for (int i = 0; i < count; ++i) {
                // Spreads the stones over half a circle, with the half step keeping them
                // symmetrical and off the ends. For four stones the angles are 22.5, 67.5, 112.5
                // and 157.5 degrees; the first lands at x 0.259, y 1.366 and the last at x -0.259
                // at the same height. With a count of 0 the loop does not run, so nothing is
                // divided by it.
                const double a = (i + 0.5) / count * 3.14159265358979;
                const std::string n = "setting_" + std::to_string(i + 1);
                // The colours repeat after four, so a fifth stone looks like the first.
                Json c = colours[i % 4];
                Json p = Part("Stone", "Sphere", V3(0, 0, 0), V3(0.09, 0.09, 0.06), c,
                              Json::array({c[0].get<double>() * 0.6, c[1].get<double>() * 0.6,
                                           c[2].get<double>() * 0.6}));
                obj["children"].push_back(
                    {{"name", n},
                     {"active", false},
                     {"transform", {{"position", V3(0.28 * std::cos(a), 1.45 - 0.22 * std::sin(a), 0.09)}}},
                     {"children", Json::array({p})}});
                parts.push_back(self + "/" + n);
            }
            Json anims = Json::array();
            const auto reveals = o.value("effects", Json::object()).value("reveals", Json::array());
            for (const auto& an : cfg.value("lstAnimators", Json::array())) {
                // The niche stands over what the seal reveals.
                Json at = obj["transform"]["position"];
                // Only the first revealed object counts. If it is not built, or nothing is
                // revealed, the niche stands at the necklace's own position.
                if (!reveals.empty() && built.count(reveals[0]))
                    at = built[reveals[0]]["transform"]["position"];
                built[an] = SinkingStone(an, at, V3(0.8, 1.3, 0.8));
                order.push_back(an);
                anims.push_back(PathOf(paths, an) + "#Animator");
            }
            // All of f is written before the AssignAudio call below, which may add a component and
            // so move the array that f points into.
            Json& f = Fields(obj, type);
            f["stonePart"] = parts;
            f["lstAnimators"] = anims;
            f["mBoxCollider"] = self + "#BoxCollider";
            f["assignAudio"] = self + "#AssignAudio";
            Fields(obj, "AssignAudio")["audioSource"] = self + "#AudioSource";
            for (const auto& b : bloodFor(self))
                obj["children"].push_back(BloodObject(b, V3(0, 0, 0.6), V3(0, 0.75, 0.2), condition, true));
        } else if (type == "BloodListCondition") {
            Json list = Json::array();
            // Blood without a path is dropped from the list, so no reference is written for a
            // piece that AddPaths could not place.
            for (const auto& b : cfg.value("lstBloodObjectConditions", Json::array()))
                if (paths.count(b)) list.push_back(PathOf(paths, b) + "#BloodObjectCondition");
            Json& f = Fields(obj, type);
            f["lstBloodObjectConditions"] = list;
            for (const auto& e : objects)
                if (TypeOf(e) == "EndGameCondition") f["endGameCondition"] = PathOf(paths, e["name"]);
        }
    }
}

}  // namespace scenebuild::seals
