/*
 * Tests a walkthrough and its design data and returns readable errors. The three functions at the
 * end lead to separate parts. Checker indexes the JSON, tests names and hints, replays the steps
 * on a small model of rooms, items and cutscenes, then compares what the replay did with what the
 * data demands. DesignRules tests layout, subtitles, lights, modes and refusals without a replay.
 * MapCheck compares positions with drawings read from the document text. Checker and MapCheck keep
 * pointers into the JSON, so it must stay unchanged while they run.
 */
#include "design/WalkthroughChecker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <sstream>

namespace design_test {
namespace {

using nlohmann::json;

// An absent key and a value of another type both read as empty text, so callers test for empty and
// never catch an exception. find on something that is not an object also gives end().
std::string Str(const json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// Zero stands for absent, for a fraction and for text alike. This is why quest id 0 means no quest
// throughout and why a hint with id 0 is an error.
int Int(const json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_number_integer()) ? it->get<int>() : 0;
}

// Member lookups that hand back references into the document (never copies),
// so pointers taken from them stay valid.
const json& Arr(const json& j, const char* key) {
    // Static, so the reference handed back for an absent list outlives the call; loops over it
    // simply do nothing.
    static const json empty = json::array();
    if (!j.is_object()) return empty;
    auto it = j.find(key);
    return (it != j.end() && it->is_array()) ? *it : empty;
}

const json& Sub(const json& j, const char* key) {
    static const json empty = json::object();
    if (!j.is_object()) return empty;
    auto it = j.find(key);
    return (it != j.end() && it->is_object()) ? *it : empty;
}

// Needs a real JSON true: the number 1 or the text "true" reads as false.
bool Flag(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// Entries that are not strings are dropped silently, so the result can be shorter than the list in
// the document.
std::vector<std::string> Names(const json& j, const char* key) {
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it != j.end() && it->is_array())
        for (const auto& v : *it)
            if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Class name as families name it: "PictureControl:loose" for a variant.
std::string ClassKey(const json& o) {
    // A class "PictureControl" with variant "loose" becomes "PictureControl:loose"; without a
    // variant the class stands alone.
    std::string cls = Str(o, "class");
    std::string variant = Str(o, "variant");
    return variant.empty() ? cls : cls + ":" + variant;
}

// Targets whose use never sets isUsed on themselves or on the item used on them,
// so a quest that requires their id can never complete.
const std::set<std::string> kNonMarkingTargets = {
    "Drawers",    "CabinetMulti",        "BigWardrobe", "DoorHidden", "StatueHand",
    "WoodStair",  "Carpet",              "TubeControl", "Bullet",     "StoneDoor",
    "DoorOutDoor", "ElectricBoxControl", "UIGameMode",  "WallBreak"};

// Locked items that mark themselves and the key in hand when they are taken.
const std::set<std::string> kSelfMarkingLockedItems = {"RabitDollItem", "SnowGlobeItem",
                                                       "MirrorNum3PartLock"};

// Auto-completing puzzles that mark their own quest object when solved.
const std::set<std::string> kSelfMarkingSolvers = {"DemonBookShelf", "PictureGroup"};

// Index of one scene. The pointers lead into the JSON document and own nothing. objects serves
// lookup by name, while order keeps the file's order so that errors and automatic completion come
// out the same on each run.
struct Scene {
    std::string name;
    const json* def = nullptr;
    std::map<std::string, const json*> objects;
    std::vector<std::string> order;  // object names in file order
    std::map<std::string, const json*> rooms;
};

// An item starts Hidden when something reveals or gives it, otherwise in the World. Taking makes
// it Carried; dropping returns it to the World, and use on a target usually makes it Consumed.
// DoTake and RequireCarried both refuse a Consumed item.
enum class ItemState { Hidden, World, Carried, Consumed };

// Holds the index, the state of the replay and the results gathered along the way. An object is
// meant for one Run: the result sets and the error list are never cleared.
class Checker {
public:
    explicit Checker(const json& data) : data_(data) {}

    std::vector<std::string> Run() {
        // The later stages follow pointers and names without testing them again, so an index with
        // errors ends the run here.
        if (!Index()) return errors_;
        CheckStatic();
        CheckHints();
        Replay();
        // Has to follow Replay, as it reads the classes touched, the cutscenes finished and the
        // quests served there. The check of marks after it reads marked_ in the same way.
        CheckCoverage();
        CheckRequiredMarks();
        return errors_;
    }

private:
    const json& data_;
    std::vector<std::string> errors_;
    std::map<std::string, Scene> scenes_;
    std::map<std::string, const json*> cutscenes_;
    std::map<int, const json*> hints_;
    std::vector<std::string> flow_;
    // Upper limit for slots gained through addSlot; it stays 3 when the document has no maxSlots.
    int maxSlots_ = 3;

    // replay state, reset on every scene change
    std::string scene_;
    // Position in flow_. It runs through the whole walkthrough: DoChangeScene moves it forward and
    // EnterScene leaves it alone.
    size_t flowIndex_ = 0;
    // Prefix that Error puts before a message. It is empty outside the steps, so errors from there
    // carry no step number.
    std::string stepLabel_;
    std::map<std::string, ItemState> items_;
    // From a dropped item to the one whose taking pushed it out of the hand. It serves only the
    // wording in RequireCarried.
    std::map<std::string, std::string> droppedBy_;
    std::vector<std::string> carried_;
    std::string hand_;
    int slots_ = 1;
    // Object names by what has happened to them: done_ for completed, unlocked_ for opened,
    // poweredOff_ for doors without current, fired_ for triggers entered, given_ for objects that
    // have made their first gift.
    std::set<std::string> done_, unlocked_, poweredOff_, fired_, given_;
    std::map<std::string, std::vector<std::string>> usedOn_;
    // Cutscenes started but not yet waited for, in the order they play. While one is here, Replay
    // accepts no action but "wait".
    std::deque<std::string> pending_;
    // The room from which reachability is measured. A start room, a trigger, a teleport or a scene
    // door sets it; taking, using and "goto" leave it where it is.
    std::string anchor_;
    std::set<std::string> skippableReported_;

    // across the whole run
    std::set<std::string> finishedCutscenes_;
    std::set<std::string> touchedClasses_;
    // Keyed with the scene, because the set lasts over scene changes and two scenes may use the
    // same object name.
    std::set<std::string> marked_;  // "scene/object"
    std::set<int> servedQuests_;

    void Error(const std::string& msg) { errors_.push_back(stepLabel_ + msg); }

    // Null for an unknown name, without adding an entry as operator[] on the map would.
    Scene* SceneOf(const std::string& name) {
        auto it = scenes_.find(name);
        return it == scenes_.end() ? nullptr : &it->second;
    }

    // Looks in the current scene only, so a step that names an object of another scene counts as
    // naming an unknown one.
    const json* Obj(const std::string& name) {
        Scene* s = SceneOf(scene_);
        if (!s) return nullptr;
        auto it = s->objects.find(name);
        return it == s->objects.end() ? nullptr : it->second;
    }

    const json* Cutscene(const std::string& id) {
        auto it = cutscenes_.find(id);
        return it == cutscenes_.end() ? nullptr : it->second;
    }

    bool Index() {
        if (!data_.is_object()) {
            errors_.push_back("the walkthrough is not a JSON object");
            return false;
        }
        flow_ = Names(data_, "sceneFlow");
        // A flow of one scene has no scene change to test, so it is reported, though indexing goes
        // on to collect further errors.
        if (flow_.size() < 2) errors_.push_back("sceneFlow needs at least two scenes");
        if (data_.contains("maxSlots")) maxSlots_ = Int(data_, "maxSlots");
        auto sc = data_.find("scenes");
        if (sc == data_.end() || !sc->is_object()) {
            errors_.push_back("no scenes");
            return false;
        }
        for (auto it = sc->begin(); it != sc->end(); ++it) {
            Scene s;
            s.name = it.key();
            s.def = &it.value();
            // Arr gives a reference into the document, so the address of o taken below stays good
            // after the loop.
            for (const auto& o : Arr(it.value(), "objects")) {
                std::string n = Str(o, "name");
                if (n.empty()) {
                    errors_.push_back("scene " + s.name + ": an object has no name");
                    continue;
                }
                // A duplicate replaces the first pointer while order holds the name twice. No
                // later stage sees this, since the error makes Index return false.
                if (s.objects.count(n)) errors_.push_back("scene " + s.name + ": two objects named " + n);
                s.objects[n] = &o;
                s.order.push_back(n);
            }
            for (const auto& r : Arr(it.value(), "rooms")) s.rooms[Str(r, "id")] = &r;
            scenes_[s.name] = std::move(s);
        }
        for (const auto& c : Arr(data_, "cutscenes")) {
            std::string id = Str(c, "id");
            if (cutscenes_.count(id)) errors_.push_back("two cutscenes with id " + id);
            cutscenes_[id] = &c;
            // Cutscenes come after the scenes because this test needs scenes_ to be filled.
            if (!SceneOf(Str(c, "scene"))) errors_.push_back("cutscene " + id + " is in unknown scene " + Str(c, "scene"));
        }
        for (const auto& h : Arr(data_, "hints")) {
            int id = Int(h, "id");
            if (id == 0) errors_.push_back("a hint entry has quest id 0");
            if (hints_.count(id)) errors_.push_back("two hint entries with id " + std::to_string(id));
            hints_[id] = &h;
        }
        for (const auto& f : flow_)
            if (!SceneOf(f)) errors_.push_back("sceneFlow names unknown scene " + f);
        // True only without a single error, the milder ones included, so an unknown scene in the
        // flow also prevents the replay.
        return errors_.empty();
    }

    // ------------------------------------------------------------ static checks
    void CheckStatic() {
        for (auto& [name, s] : scenes_) {
            std::map<std::string, std::string> nameKeys;
            std::map<int, std::string> doorIds;
            std::map<std::string, int> itemLoads;
            const json& slots = Sub(*s.def, "itemSlots");
            // Walks order and not the map, so messages follow the file.
            for (const auto& on : s.order) {
                const json& o = *s.objects[on];
                std::string room = Str(o, "room");
                std::string where = "scene " + name + ": " + on;
                if (!room.empty() && !s.rooms.count(room)) errors_.push_back(where + " lies in unknown room " + room);
                if (Flag(o, "item")) {
                    // The carried list is keyed by this name, so two items sharing one could not
                    // be carried together. The first owner is remembered for the message.
                    std::string key = Str(o, "nameKey");
                    if (key.empty()) errors_.push_back(where + " has no name key");
                    else if (nameKeys.count(key))
                        errors_.push_back(where + " shares the name key " + key + " with " + nameKeys[key] +
                                          ": the carried list would hold only one of them");
                    else nameKeys[key] = on;
                    std::string load = Str(o, "itemLoad");
                    // An item is placed either by a fixed room or by a draw from a slot list; with
                    // neither, CheckReach would have nothing to test and would let it pass.
                    if (room.empty() && load.empty()) errors_.push_back(where + " has neither a room nor an item slot list");
                    if (!load.empty()) {
                        if (load != "Hide" && load != "Visiable")
                            errors_.push_back(where + " draws from unknown slot list " + load);
                        ++itemLoads[load];
                    }
                }
                if (Flag(o, "door") && o.contains("config")) {
                    // A door with a config but no IDDoor counts as 0, so two such doors are
                    // reported as a repeat.
                    int id = Int(o["config"], "IDDoor");
                    if (doorIds.count(id)) errors_.push_back(where + " repeats IDDoor " + std::to_string(id) + " of " + doorIds[id]);
                    doorIds[id] = on;
                    // The save key joins name and number: "Door1" with id 2 and "Door" with id 12
                    // would both give "Door12". The cast keeps isdigit defined for bytes above
                    // 127.
                    if (!on.empty() && std::isdigit(static_cast<unsigned char>(on.back())))
                        errors_.push_back(where + " ends in a digit: its save key (name + IDDoor) would be ambiguous");
                }
                for (const char* list : {"requires", "needs", "after", "keeps"})
                    for (const auto& n : Names(o, list))
                        if (!s.objects.count(n)) errors_.push_back(where + " names unknown object " + n + " in " + list);
                if (o.contains("needsAny"))
                    for (const auto& n : Names(o["needsAny"], "of"))
                        if (!s.objects.count(n)) errors_.push_back(where + " names unknown object " + n + " in needsAny");
                if (o.contains("effects")) CheckEffectNames(s, o["effects"], where);
            }
            for (const auto& [list, count] : itemLoads) {
                // Each item needs a slot of its own. Three items drawing from "Hide" with two
                // slots listed give an error.
                size_t have = Arr(slots, list.c_str()).size();
                if (static_cast<size_t>(count) > have)
                    errors_.push_back("scene " + name + ": " + std::to_string(count) + " items draw from the " + list +
                                      " slots but there are only " + std::to_string(have));
            }
            for (const auto& l : Arr(*s.def, "links")) {
                auto between = Names(l, "between");
                for (const auto& r : between)
                    if (!s.rooms.count(r)) errors_.push_back("scene " + name + ": a link names unknown room " + r);
                // A link without via is an open passage, so only a named object is looked up.
                std::string via = Str(l, "via");
                if (!via.empty() && !s.objects.count(via))
                    errors_.push_back("scene " + name + ": a link passes through unknown object " + via);
            }
            for (const auto& [list, arr] : slots.items())
                for (const auto& slot : arr)
                    if (!s.rooms.count(Str(slot, "room")))
                        errors_.push_back("scene " + name + ": slot " + Str(slot, "name") + " lies in unknown room");
        }
        for (const auto& [id, c] : cutscenes_) {
            Scene* s = SceneOf(Str(*c, "scene"));
            if (s && c->contains("effects")) CheckEffectNames(*s, (*c)["effects"], "cutscene " + id);
        }
    }

    // Shared by objects and cutscenes; where is the ready-made start of the message. The names
    // must belong to the same scene, since effects are applied to the scene being played.
    void CheckEffectNames(Scene& s, const json& e, const std::string& where) {
        for (const char* list : {"reveals", "unlocks", "powersOff", "completes"})
            for (const auto& n : Names(e, list))
                if (!s.objects.count(n)) errors_.push_back(where + " " + list + " unknown object " + n);
        std::string gives = Str(e, "gives");
        if (!gives.empty() && !s.objects.count(gives)) errors_.push_back(where + " gives unknown object " + gives);
        std::string plays = Str(e, "plays");
        if (!plays.empty()) {
            const json* c = Cutscene(plays);
            if (!c) errors_.push_back(where + " plays unknown cutscene " + plays);
            else if (Str(*c, "scene") != s.name)
                errors_.push_back(where + " plays cutscene " + plays + " of another scene");
        }
        std::string tp = Str(e, "teleport");
        if (!tp.empty() && !s.rooms.count(tp)) errors_.push_back(where + " teleports to unknown room " + tp);
    }

    // ------------------------------------------------------------ hints
    void CheckHints() {
        // Collected from the objects first, then used in both directions: a quest on an object
        // needs a hint, and a hint needs an object carrying its quest.
        std::map<int, std::set<std::string>> questScenes;
        for (auto& [name, s] : scenes_)
            for (const auto& on : s.order) {
                int q = Int(*s.objects[on], "quest");
                if (q == 0) continue;
                questScenes[q].insert(name);
                auto h = hints_.find(q);
                if (h == hints_.end())
                    errors_.push_back("quest " + std::to_string(q) + " of " + name + "/" + on + " has no hint entry");
                else if (Str(*h->second, "scene") != name)
                    errors_.push_back("quest " + std::to_string(q) + " of " + name + "/" + on + " has its hint entry in scene " +
                                      Str(*h->second, "scene"));
            }
        for (const auto& [q, sc] : questScenes)
            if (sc.size() > 1) errors_.push_back("quest " + std::to_string(q) + " is used in more than one scene");
        for (const auto& [id, h] : hints_) {
            std::string tag = "hint " + std::to_string(id);
            if (!questScenes.count(id)) errors_.push_back(tag + " has no object carrying its quest id");
            for (const char* part : {"name", "title", "text"}) {
                // Each part is an object of languages, and the English text has to be there and
                // not be empty.
                auto it = h->find(part);
                if (it == h->end() || Str(*it, "en").empty()) errors_.push_back(tag + " has no English " + part);
            }
            for (const char* list : {"related", "required"}) {
                auto it = h->find(list);
                if (it == h->end() || !it->is_array()) {
                    errors_.push_back(tag + " has no " + list + " list");
                    continue;
                }
                for (const auto& v : *it) {
                    // A value that is not a whole number becomes 0. Index refuses a hint with id
                    // 0, so such an entry is reported here as an unknown quest.
                    int r = v.is_number_integer() ? v.get<int>() : 0;
                    auto other = hints_.find(r);
                    if (other == hints_.end())
                        errors_.push_back(tag + " lists unknown quest " + std::to_string(r) + " as " + list);
                    else if (Str(*other->second, "scene") != Str(*h, "scene"))
                        errors_.push_back(tag + " lists quest " + std::to_string(r) + " of another scene as " + list +
                                          ": the hint system only sees the objects of the loaded scene");
                }
            }
        }
        // The code-lock chest marks whatever object carries quest 17.
        for (auto& [name, s] : scenes_)
            for (const auto& on : s.order)
                if (Str(*s.objects[on], "class") == "Chest") {
                    bool has17 = false;
                    // DoUse marks the first object with this quest when a chest opens, so a scene
                    // with a chest needs at least one carrier.
                    for (const auto& other : s.order) has17 = has17 || Int(*s.objects[other], "quest") == 17;
                    if (!has17) errors_.push_back("scene " + name + ": chest " + on + " marks quest 17, which no object carries");
                }
    }

    // ------------------------------------------------------------ replay
    void EnterScene(const std::string& name) {
        scene_ = name;
        skippableReported_.clear();
        items_.clear();
        droppedBy_.clear();
        carried_.clear();
        hand_.clear();
        done_.clear();
        unlocked_.clear();
        poweredOff_.clear();
        fired_.clear();
        given_.clear();
        usedOn_.clear();
        pending_.clear();
        Scene* s = SceneOf(name);
        if (!s) return;
        // A scene that gives no slots has one. Slots gained in an earlier scene do not carry over.
        slots_ = s->def->contains("slots") ? Int(*s->def, "slots") : 1;
        anchor_ = Str(*s->def, "startRoom");
        // Hiddenness is not written in the data but derived: whatever an effect, a first use or a
        // cutscene of this scene reveals or gives cannot be lying about at the start.
        std::set<std::string> hidden;
        auto collect = [&](const json& e) {
            for (const auto& n : Names(e, "reveals")) hidden.insert(n);
            std::string g = Str(e, "gives");
            if (!g.empty()) hidden.insert(g);
        };
        for (const auto& on : s->order) {
            const json& o = *s->objects[on];
            if (o.contains("effects")) collect(o["effects"]);
            if (o.contains("firstUse")) collect(o["firstUse"]);
        }
        for (const auto& [id, c] : cutscenes_)
            if (Str(*c, "scene") == name && c->contains("effects")) collect((*c)["effects"]);
        for (const auto& on : s->order)
            if (Flag(*s->objects[on], "item")) items_[on] = hidden.count(on) ? ItemState::Hidden : ItemState::World;
        for (const auto& n : Names(*s->def, "startCarried")) {
            if (!items_.count(n)) {
                errors_.push_back("scene " + name + " starts with unknown item " + n);
                continue;
            }
            // Overrides Hidden or World from the loop above. With several starting items the last
            // one listed is in hand.
            items_[n] = ItemState::Carried;
            carried_.push_back(n);
            hand_ = n;
        }
        std::string sp = Str(*s->def, "startPlays");
        // The first step of such a scene has to be a "wait" for this cutscene, because Replay
        // refuses other actions while it is pending.
        if (!sp.empty()) pending_.push_back(sp);
    }

    // A DoorHidden needs no "door" flag to be treated as a door here.
    bool IsDoorLike(const json& o) { return Flag(o, "door") || Str(o, "class") == "DoorHidden"; }

    bool IsUnlocked(const std::string& name) {
        const json* o = Obj(name);
        if (!o) return false;
        // A door without the locked flag is open from the start; a locked one opens once DoUse or
        // an "unlocks" effect has put it into unlocked_.
        return !Flag(*o, "locked") || unlocked_.count(name);
    }

    bool Passable(const json& link) {
        std::string via = Str(link, "via");
        if (via.empty()) return true;
        const json* o = Obj(via);
        // A passage through something unknown counts as shut, so a wrong name never opens a way.
        if (!o) return false;
        if (IsDoorLike(*o)) return IsUnlocked(via);
        // A WallBreak never blocks the way in this model, whether or not a step has used it.
        if (Str(*o, "class") == "WallBreak") return true;
        // Any other object in the way, such as a ladder to mend, lets the player through once it
        // is complete.
        return done_.count(via) > 0;
    }

    // An empty stopAt blocks nothing, so this is the plain search.
    std::set<std::string> ReachableRooms() { return ReachableWithout(std::string()); }

    // Rooms reachable from where the player stands, treating `stopAt` as a room
    // that can be entered but not crossed (a trigger that fires on the way).
    std::set<std::string> ReachableWithout(const std::string& stopAt) {
        std::set<std::string> seen;
        Scene* s = SceneOf(scene_);
        // With no start room nothing is reachable, and each object with a fixed room is then
        // refused by CheckReach.
        if (!s || anchor_.empty()) return seen;
        std::deque<std::string> open{anchor_};
        seen.insert(anchor_);
        const json& links = Arr(*s->def, "links");
        while (!open.empty()) {
            std::string r = open.front();
            open.pop_front();
            // The stop room is already in seen and stays in the result, but its links are not
            // followed. For A-B-C from A with stopAt B the result is A and B.
            if (r == stopAt) continue;
            for (const auto& l : links) {
                auto b = Names(l, "between");
                // A link has to name exactly two rooms; the loop below then follows it in
                // whichever direction leads out of r.
                if (b.size() != 2 || !Passable(l)) continue;
                for (int i = 0; i < 2; ++i)
                    if (b[i] == r && !seen.count(b[1 - i])) {
                        // Marked when queued and not when visited, so a room reached by two links
                        // enters the queue once and loops in the layout come to an end.
                        seen.insert(b[1 - i]);
                        open.push_back(b[1 - i]);
                    }
            }
        }
        return seen;
    }

    std::string BlockedReason(const std::string& room) {
        // Name the closed passages next to the room, which is what the fixer needs.
        Scene* s = SceneOf(scene_);
        std::vector<std::string> shut;
        for (const auto& l : Arr(*s->def, "links")) {
            auto b = Names(l, "between");
            // Such a link always has a via, because Passable accepts one without it. The text
            // lists only shut links touching the room itself, not those farther along the route.
            if (Contains(b, room) && !Passable(l)) shut.push_back(Str(l, "via"));
        }
        std::string out;
        for (const auto& v : shut) out += (out.empty() ? "" : ", ") + v;
        return out.empty() ? "" : " (closed: " + out + ")";
    }

    bool CheckReach(const json& o) {
        // Recomputed on each call, because unlocking a door or finishing an object between two
        // steps can open new rooms.
        auto reach = ReachableRooms();
        std::string room = Str(o, "room");
        std::string name = Str(o, "name");
        if (!room.empty()) {
            if (!reach.count(room)) {
                Error(name + " lies in room " + room + ", which the player cannot reach yet" + BlockedReason(room));
                return false;
            }
            return true;
        }
        std::string list = Str(o, "itemLoad");
        // With neither room nor slot list there is no place to test, so the object counts as
        // within reach.
        if (list.empty()) return true;
        Scene* s = SceneOf(scene_);
        const json& slotList = Arr(Sub(*s->def, "itemSlots"), list.c_str());
        if (slotList.empty()) {
            Error(name + " draws from the empty " + list + " slot list");
            return false;
        }
        // The game may draw the item into whichever slot it likes, so one slot out of reach is
        // enough to refuse. With slots in rooms A and B and only A reachable, the step fails
        // although a lucky draw would work.
        for (const auto& slot : slotList)
            if (!reach.count(Str(slot, "room"))) {
                Error(name + " may be drawn into slot " + Str(slot, "name") + " in room " + Str(slot, "room") +
                      ", which the player cannot reach yet");
                return false;
            }
        return true;
    }

    std::string RoomOf(const json& o) {
        std::string r = Str(o, "room");
        // An object without a room leaves the player where they stand.
        return r.empty() ? anchor_ : r;
    }

    void Touch(const json& o) {
        // Both spellings are noted, so a puzzle family may name the class as a whole or one
        // variant of it.
        touchedClasses_.insert(Str(o, "class"));
        touchedClasses_.insert(ClassKey(o));
    }

    void Mark(const std::string& name) { marked_.insert(scene_ + "/" + name); }

    // Puts an item into the player's hand the way a take does: with a full
    // list the item in hand is dropped where the player stands.
    bool Carry(const std::string& name, const std::string& why) {
        // With one slot and A in hand, taking B puts A back into the World, notes droppedBy_[A] =
        // B and leaves B alone in the list and in hand. A later step wanting A then learns which
        // take cost it.
        if (static_cast<int>(carried_.size()) >= slots_) {
            if (hand_.empty()) {
                // Slots can be full with an empty hand, for example when the scene has no slots at
                // all. There is nothing to swap, so the take is refused.
                Error("all " + std::to_string(slots_) + " slots are full and nothing is in hand: " + why + " is refused");
                return false;
            }
            items_[hand_] = ItemState::World;
            droppedBy_[hand_] = name;
            carried_.erase(std::remove(carried_.begin(), carried_.end(), hand_), carried_.end());
        }
        items_[name] = ItemState::Carried;
        // The item is in hand again, so an older note about losing it must not appear in a later
        // message.
        droppedBy_.erase(name);
        carried_.push_back(name);
        hand_ = name;
        return true;
    }

    void Release(const std::string& name, ItemState to) {
        items_[name] = to;
        carried_.erase(std::remove(carried_.begin(), carried_.end(), name), carried_.end());
        // After the item in hand has gone, the first one still carried moves into the hand; with
        // nothing left the hand is empty.
        if (hand_ == name) hand_ = carried_.empty() ? std::string() : carried_.front();
    }

    // Also brings the item into the hand, as a player would before using it, so success changes
    // hand_. On failure one message says why: unknown, used up, still hidden, dropped for another
    // item or never taken.
    bool RequireCarried(const std::string& item) {
        auto it = items_.find(item);
        if (it == items_.end()) {
            Error("item " + item + " does not exist in " + scene_);
            return false;
        }
        switch (it->second) {
            case ItemState::Carried: hand_ = item; return true;
            case ItemState::Consumed: Error(item + " was already consumed"); return false;
            case ItemState::Hidden: Error(item + " is not carried: it is still hidden"); return false;
            case ItemState::World:
                if (droppedBy_.count(item))
                    Error(item + " is not carried: it was dropped when " + droppedBy_[item] + " was taken");
                else
                    Error(item + " is not carried: it was never taken");
                return false;
        }
        // Not reached while the enum has these four values; it gives the function a return on each
        // path.
        return false;
    }

    void ApplyEffects(const json& e, const std::string& source) {
        // Only Hidden items move. One that is carried or used up keeps its state when an effect
        // naming it comes again.
        for (const auto& n : Names(e, "reveals"))
            if (items_.count(n) && items_[n] == ItemState::Hidden) items_[n] = ItemState::World;
        for (const auto& n : Names(e, "unlocks")) {
            unlocked_.insert(n);
            if (const json* o = Obj(n)) Touch(*o);
        }
        for (const auto& n : Names(e, "powersOff")) poweredOff_.insert(n);
        // Goes back into ApplyEffects for the named object. Complete notes the object as done
        // first, so two objects that complete each other do not loop for ever.
        for (const auto& n : Names(e, "completes")) Complete(n);
        // A granted slot comes before the gift, as in the boy's cutscene.
        if (e.contains("addSlot")) slots_ = std::min(slots_ + Int(e, "addSlot"), maxSlots_);
        std::string gives = Str(e, "gives");
        if (!gives.empty()) {
            // A gift that was hidden first becomes an ordinary item. If Carry then refuses it, it
            // lies in the World and can still be taken.
            if (items_.count(gives) && items_[gives] == ItemState::Hidden) items_[gives] = ItemState::World;
            Carry(gives, source + " giving " + gives);
        }
        std::string tp = Str(e, "teleport");
        if (!tp.empty()) anchor_ = tp;
        std::string plays = Str(e, "plays");
        // Only queued here. The cutscene's own effects wait until the walkthrough has a "wait"
        // step for it.
        if (!plays.empty()) pending_.push_back(plays);
    }

    void Complete(const std::string& name) {
        // Effects run once per object and scene; later calls change nothing, which lets callers
        // complete an object without testing first.
        if (done_.count(name)) return;
        const json* o = Obj(name);
        if (!o) return;
        // Noted before the effects run, as these can lead back to this same object.
        done_.insert(name);
        Touch(*o);
        if (o->contains("effects")) ApplyEffects((*o)["effects"], name);
    }

    bool AfterSatisfied(const json& o) {
        for (const auto& a : Names(o, "after"))
            if (!done_.count(a)) {
                Error(Str(o, "name") + " cannot be used yet: " + a + " is not done");
                return false;
            }
        return true;
    }

    // Completes the "auto" objects whose "after" list is done, and repeats until a pass changes
    // nothing. If X waits for Y and stands before Y in the file, the first pass completes Y and
    // the second X. Each completion adds a name to done_, so the loop ends.
    void Propagate() {
        Scene* s = SceneOf(scene_);
        if (!s) return;
        bool changed = true;
        while (changed) {
            changed = false;
            for (const auto& on : s->order) {
                const json& o = *s->objects[on];
                if (!Flag(o, "auto") || done_.count(on)) continue;
                bool ready = true;
                // An empty "after" list leaves ready true, so such an object completes at the
                // first call.
                for (const auto& a : Names(o, "after")) ready = ready && done_.count(a);
                if (!ready) continue;
                Complete(on);
                if (kSelfMarkingSolvers.count(Str(o, "class"))) Mark(on);
                changed = true;
            }
        }
    }

    // A step may claim the quest of the object or that of the item used on it. With 5 on the
    // object and 7 on the item, 5 and 7 are both accepted, while 0 gives an error naming "5 or 7".
    // If neither has a quest, the step must claim none.
    void CheckStepQuest(const json& step, const json* o, const std::string& item) {
        int q = Int(step, "quest");
        std::set<int> allowed;
        if (o && Int(*o, "quest")) allowed.insert(Int(*o, "quest"));
        if (!item.empty())
            if (const json* it = Obj(item); it && Int(*it, "quest")) allowed.insert(Int(*it, "quest"));
        if (allowed.empty()) {
            if (q != 0) Error("claims quest " + std::to_string(q) + " but neither object nor item carries it");
            return;
        }
        if (!allowed.count(q)) {
            std::string want;
            // The set is sorted and free of duplicates, so the same number on object and item is
            // named once.
            for (int a : allowed) want += (want.empty() ? "" : " or ") + std::to_string(a);
            Error("claims quest " + std::to_string(q) + " but serves quest " + want);
            return;
        }
        servedQuests_.insert(q);
    }

    void DoTake(const json& step, const json& o, const std::string& name) {
        if (!Flag(o, "item")) {
            Error(name + " is not an item: it can be used, not taken");
            return;
        }
        // EnterScene gave each item of the scene a state, so this finds an entry and does not add
        // one.
        auto st = items_[name];
        if (st == ItemState::Hidden) {
            Error(name + " is still hidden: what reveals it has not happened");
            return;
        }
        if (st == ItemState::Carried) {
            Error(name + " is already carried");
            return;
        }
        if (st == ItemState::Consumed) {
            Error(name + " was already consumed");
            return;
        }
        if (!CheckReach(o)) return;
        // For a take, "item" means the key in hand that frees a locked item. Without the locked
        // flag the step must not name one.
        std::string key = Str(step, "item");
        if (Flag(o, "locked")) {
            if (key.empty()) {
                Error(name + " is held fast: it needs " + Names(o, "requires").front() + " in hand");
                return;
            }
            if (!Contains(Names(o, "requires"), key)) {
                Error(name + " does not come free with " + key);
                return;
            }
            // Puts the key in hand. It is not consumed, but when the slots are full Carry drops
            // the item in hand, which is now this key.
            if (!RequireCarried(key)) return;
            // These classes mark both the item and the key. For other locked items no mark is set,
            // which can leave a required quest open in CheckRequiredMarks.
            if (kSelfMarkingLockedItems.count(Str(o, "class"))) {
                Mark(name);
                Mark(key);
            }
        } else if (!key.empty()) {
            Error(name + " is taken with " + key + " in hand but is not held fast");
            return;
        }
        if (!Carry(name, "taking " + name)) return;
        Touch(o);
        if (Str(o, "class") == "PasswordPaper") Mark(name);
        // An item that was dropped and taken again does not repeat its effects.
        if (o.contains("effects") && !done_.count(name)) {
            done_.insert(name);
            ApplyEffects(o["effects"], name);
        }
    }

    // Models the use of an object. The branches are tried in a fixed order and each returns: door,
    // Bullet, code lock, first gift, several needed items, one required item, plain use. An object
    // with more than one of these traits is judged by the first that fits, so moving a branch
    // changes results.
    void DoUse(const json& step, const json& o, const std::string& name) {
        if (Flag(o, "item")) {
            Error(name + " is an item: take it instead of using it");
            return;
        }
        if (Flag(o, "trigger")) {
            Error(name + " is a trigger volume: enter it instead");
            return;
        }
        // Reach is tested before the item, so a step failing on both counts reports the place
        // alone.
        if (!CheckReach(o)) return;
        std::string item = Str(step, "item");
        if (!item.empty() && !RequireCarried(item)) return;
        Touch(o);
        if (!item.empty())
            if (const json* it = Obj(item)) Touch(*it);
        std::string cls = Str(o, "class");
        // Unlisted classes are taken to mark themselves and the item when used. A class that does
        // not do so has to be added to kNonMarkingTargets, or a quest could wrongly pass as
        // completable.
        bool marks = !kNonMarkingTargets.count(cls);
        auto consume = [&](const std::string& it) {
            // An item is used up unless the object has "consumes" set to something other than
            // true, or names that item in "keeps".
            bool keep = (o.contains("consumes") && !Flag(o, "consumes")) || Contains(Names(o, "keeps"), it);
            if (!keep) Release(it, ItemState::Consumed);
        };

        if (IsDoorLike(o)) {
            if (IsUnlocked(name)) {
                if (!item.empty()) Error(name + " is already unlocked; " + item + " is not needed");
                // Using an open door without an item is plain walking through and no error.
                return;
            }
            // Power comes before the key: while the door has current, even the right key is
            // refused.
            if (Flag(o, "electric") && !poweredOff_.count(name)) {
                Error(name + " is held shut by power: cut it first");
                return;
            }
            if (!item.empty()) {
                if (!Contains(Names(o, "requires"), item)) {
                    Error(name + " does not open with " + item);
                    return;
                }
                // Whether the key is gone afterwards depends on the door's own "consumes" and
                // "keeps".
                consume(item);
                if (marks) {
                    Mark(name);
                    Mark(item);
                }
            } else {
                std::string side = Str(o, "unlockSide");
                if (side.empty()) {
                    Error(name + " is locked and nothing in hand opens it");
                    return;
                }
                // Such a door opens by hand from one side only, so the player needs another way
                // round to that room. The shut door itself is not passable and cannot supply it.
                if (!ReachableRooms().count(side)) {
                    Error(name + " opens only from " + side + ", which the player cannot reach");
                    return;
                }
                if (marks) Mark(name);
            }
            unlocked_.insert(name);
            // unlocked_ opens the passage, while Complete runs the door's effects and satisfies
            // "after" lists naming it. An "unlocks" effect does the first without the second.
            Complete(name);
            return;
        }

        if (cls == "Bullet") {
            // A second collection is reported; the Complete after it then finds the name in done_
            // and does nothing.
            if (done_.count(name)) Error(name + " was already collected");
            Complete(name);
            return;
        }

        if (o.contains("code")) {
            if (done_.count(name)) {
                Error(name + " is already open");
                return;
            }
            // Both codes have to be JSON strings. A number reads as empty text through Str, and a
            // string also keeps leading zeros.
            if (Str(step, "code") != Str(o, "code")) {
                Error(name + " does not open with code '" + Str(step, "code") + "'");
                return;
            }
            if (marks) {
                Mark(name);
                // A chest additionally marks the first object in file order that carries quest 17;
                // CheckHints makes sure there is one.
                if (cls == "Chest") MarkFirstWithQuest(17);
            }
            Complete(name);
            return;
        }

        if (o.contains("firstUse") && !given_.count(name)) {
            if (!item.empty()) {
                Error(name + " hands over what it holds first; use it with empty hands");
                return;
            }
            // Noted before the gift, so the next use passes this branch and reaches the object's
            // needs below. CheckBeamIsLit reads the same set for the time between the two.
            given_.insert(name);
            std::string gives = Str(o["firstUse"], "gives");
            if (items_.count(gives) && items_[gives] == ItemState::Hidden) items_[gives] = ItemState::World;
            Carry(gives, name + " handing over " + gives);
            return;
        }

        std::vector<std::string> needs = Names(o, "needs");
        bool hasNeedsAny = o.contains("needsAny");
        if (!needs.empty() || hasNeedsAny) {
            // The items this object has accepted so far in this scene, in order of use. The
            // reference stays valid because nodes of a std::map do not move.
            auto& used = usedOn_[name];
            if (done_.count(name)) {
                if (cls == "WoodStair" && item.empty()) return;  // climbing a mended ladder
                Error(name + " is already complete");
                return;
            }
            if (item.empty()) {
                Error(name + " needs an item in hand");
                return;
            }
            if (!AfterSatisfied(o)) return;
            size_t want = needs.size();
            if (hasNeedsAny) {
                auto of = Names(o["needsAny"], "of");
                if (!Contains(of, item) || Contains(used, item)) {
                    // Covers an item that is not on the list and one that was already used here,
                    // so the count needs different items.
                    Error(name + " does not accept " + item);
                    return;
                }
                // Replaces the size of "needs": with five items listed and count 2, the second
                // accepted item completes the object. An absent count reads as 0 and is raised to
                // 1.
                want = static_cast<size_t>(std::max(1, Int(o["needsAny"], "count")));
            } else if (Flag(o, "ordered")) {
                // The number already used is the index of the next one. With needs a, b, c and
                // only a used, size is 1 and b alone is accepted.
                if (used.size() >= needs.size() || needs[used.size()] != item) {
                    Error(name + " needs " + (used.size() < needs.size() ? needs[used.size()] : std::string("nothing more")) +
                          " next, not " + item);
                    return;
                }
            } else if (!Contains(needs, item) || Contains(used, item)) {
                Error(name + " does not accept " + item);
                return;
            }
            // Recorded before the test for completeness, so the last item counts at once.
            used.push_back(item);
            consume(item);
            if (marks) {
                Mark(name);
                Mark(item);
            }
            if (used.size() >= want) Complete(name);
            return;
        }

        std::vector<std::string> req = Names(o, "requires");
        if (!req.empty()) {
            if (done_.count(name)) {
                Error(name + " is already done");
                return;
            }
            // One item from the list is enough here, whereas "needs" asks for the whole list.
            if (item.empty() || !Contains(req, item)) {
                Error(name + " needs " + req.front() + " in hand");
                return;
            }
            if (!AfterSatisfied(o)) return;
            consume(item);
            if (marks) {
                Mark(name);
                Mark(item);
            }
            Complete(name);
            return;
        }

        // Objects that ask for nothing end up here. Naming an item is an error, as the step would
        // suggest a need that does not exist.
        if (!item.empty()) {
            Error(name + " takes no item; " + item + " is not needed");
            return;
        }
        if (done_.count(name)) {
            Error(name + " was already used");
            return;
        }
        if (!AfterSatisfied(o)) return;
        if (marks) Mark(name);
        Complete(name);
    }

    // First in file order, so with several carriers of the quest the order of the objects decides
    // which one is marked.
    void MarkFirstWithQuest(int q) {
        Scene* s = SceneOf(scene_);
        for (const auto& on : s->order)
            if (Int(*s->objects[on], "quest") == q) {
                Mark(on);
                return;
            }
    }

    // Leaves a scene through a finished cutscene or an open door within reach. The target has to
    // agree three times: with the step's "to", with the "leadsTo" in the data and with the next
    // entry of the flow. With a flow A, B, C and the player in A, only B is accepted.
    void DoChangeScene(const json& step, const std::string& name) {
        std::string to = Str(step, "to");
        std::string leadsTo;
        // Cutscenes are looked up first, so a cutscene of this scene hides an object with the same
        // name.
        if (const json* c = Cutscene(name); c && Str(*c, "scene") == scene_) {
            leadsTo = Str(*c, "leadsTo");
            if (!finishedCutscenes_.count(name)) {
                Error("changes scene through " + name + ", which has not finished");
                return;
            }
        } else if (const json* o = Obj(name)) {
            leadsTo = Str(*o, "leadsTo");
            if (!CheckReach(*o)) return;
            if (IsDoorLike(*o) && !IsUnlocked(name)) {
                Error(name + " is locked");
                return;
            }
            Touch(*o);
            if (!Str(*o, "room").empty()) anchor_ = Str(*o, "room");
        } else {
            Error("unknown scene door " + name);
            return;
        }
        // An empty "leadsTo" is refused even if the step leaves "to" empty as well, since two
        // empty texts would otherwise match.
        if (leadsTo.empty() || leadsTo != to) {
            Error(name + " leads to '" + leadsTo + "', not '" + to + "'");
            return;
        }
        if (flowIndex_ + 1 >= flow_.size() || flow_[flowIndex_ + 1] != to) {
            Error("the scene flow does not go from " + scene_ + " to " + to);
            return;
        }
        ++flowIndex_;
        EnterScene(to);
    }

    // A boss that wakes on a trigger must not be skippable: until her cutscene
    // has played, no room she patrols on the trigger's floor may be reachable
    // except through the trigger's own room.
    void CheckBossCannotBeSkipped() {
        Scene* s = SceneOf(scene_);
        if (!s) return;
        const json& boss = Sub(*s->def, "boss");
        std::string wakes = Str(boss, "activatedBy");
        // Nothing to test for a scene without such a boss, or once her cutscene has been waited
        // for; from then on she is awake.
        if (wakes.empty() || finishedCutscenes_.count(wakes)) return;
        std::string trigger, triggerRoom;
        for (const auto& on : s->order) {
            const json& o = *s->objects[on];
            // The trigger is found by what it plays, not by a name in the boss data. If several
            // play the cutscene, the last in file order counts.
            if (Flag(o, "trigger") && Str(Sub(o, "effects"), "plays") == wakes) {
                trigger = on;
                triggerRoom = Str(o, "room");
            }
        }
        if (triggerRoom.empty() || !s->rooms.count(triggerRoom)) return;
        int floor = Int(*s->rooms[triggerRoom], "level");
        for (const auto& r : ReachableWithout(triggerRoom)) {
            // Replay calls this before each step it carries out, so a room already reported in
            // this scene is left out to avoid the same message at every step.
            if (r == triggerRoom || !s->rooms.count(r) || skippableReported_.count(r)) continue;
            const json& room = *s->rooms[r];
            // Rooms on other floors and rooms without waypoints are no shortcut past her, so they
            // are passed over.
            if (Int(room, "level") != floor || Names(room, "waypoints").empty()) continue;
            skippableReported_.insert(r);
            Error("the boss can be skipped: " + r + ", which she patrols, is reachable before " + wakes +
                  " without crossing " + trigger);
        }
    }

    // Mirror repairs are only seen when the beam runs: not while the hand has
    // given up its ruby and holds nothing yet.
    void CheckBeamIsLit(const json& o, const std::string& name) {
        static const std::set<std::string> mirrors = {"Mirror1", "Mirror2Complete", "MirrorNum3", "Mirror4",
                                                      "Mirror5Complete"};
        if (!mirrors.count(Str(o, "class"))) return;
        Scene* s = SceneOf(scene_);
        for (const auto& on : s->order)
            if (Str(*s->objects[on], "class") == "BaphometHand" && given_.count(on) && !done_.count(on))
                Error(name + " is repaired while the beam is dark (" + on +
                      " has given up its ruby and holds nothing yet): the repair shows nothing");
    }

    // Plays the steps in order. A failed step adds an error and play goes on, so one early mistake
    // can bring later errors with it; the first message is the one to look at first.
    void Replay() {
        if (flow_.empty()) return;
        EnterScene(flow_.front());
        const json& steps = Arr(data_, "steps");
        if (steps.empty()) errors_.push_back("the walkthrough has no steps");
        int n = 0;
        for (const auto& step : steps) {
            ++n;
            std::string action = Str(step, "action");
            std::string name = Str(step, "object");
            std::string sc = Str(step, "scene");
            // Set before any test of this step, so messages from deep inside ApplyEffects or Carry
            // also name the step.
            stepLabel_ = "step " + std::to_string(n) + " (" + sc + ", " + action + " " + name + "): ";
            if (sc != scene_) {
                Error("happens in " + sc + " but the player is in " + scene_);
                // Skipped without any effect, as its objects would be looked up in the wrong
                // scene.
                continue;
            }
            if (!pending_.empty() && action != "wait") {
                Error("comes while cutscene " + pending_.front() + " is still playing");
                continue;
            }
            // Runs before the action, so it sees what the earlier steps opened. A passage opened
            // by the current step is noticed at the next one.
            CheckBossCannotBeSkipped();
            if (action == "wait") {
                if (pending_.empty() || pending_.front() != name) {
                    Error("waits for " + name + ", which is not playing");
                    continue;
                }
                // Taken off before the effects run, because these may queue another cutscene that
                // the walkthrough then has to wait for in turn.
                pending_.pop_front();
                finishedCutscenes_.insert(name);
                if (Int(step, "quest") != 0) Error("a cutscene serves no quest");
                if (const json* c = Cutscene(name); c && c->contains("effects")) ApplyEffects((*c)["effects"], name);
                Propagate();
                continue;
            }
            if (action == "changeScene") {
                if (const json* o = Obj(name)) CheckStepQuest(step, o, "");
                DoChangeScene(step, name);
                // No Propagate here: after a successful change the state already belongs to the
                // new scene.
                continue;
            }
            const json* o = Obj(name);
            if (!o) {
                Error("unknown object " + name + " in " + scene_);
                continue;
            }
            std::string item = Str(step, "item");
            // For a take the item's quest counts only when it acts as a key for a locked item.
            // Dropping serves no quest and is not tested.
            if (action != "drop") CheckStepQuest(step, o, action == "take" ? (Flag(*o, "locked") ? item : "") : item);
            if (action == "take") {
                DoTake(step, *o, name);
            } else if (action == "use") {
                // Only a use with an item can be a repair, so looking at a mirror with empty hands
                // is not tested against the beam.
                if (!Str(step, "item").empty()) CheckBeamIsLit(*o, name);
                DoUse(step, *o, name);
            } else if (action == "enter") {
                if (!Flag(*o, "trigger")) {
                    Error(name + " is not a trigger volume");
                } else if (fired_.count(name)) {
                    Error(name + " has already fired");
                } else if (CheckReach(*o)) {
                    fired_.insert(name);
                    Touch(*o);
                    // Entering moves the player into the trigger's room. This matters for a door
                    // that later shuts behind them or a teleport that follows, since reach is
                    // counted from here.
                    anchor_ = RoomOf(*o);
                    if (o->contains("effects")) ApplyEffects((*o)["effects"], name);
                }
            } else if (action == "goto") {
                // Tests that the place can be reached and notes its class, which lets a puzzle
                // family count as visited without being used.
                if (CheckReach(*o)) Touch(*o);
            } else if (action == "drop") {
                if (RequireCarried(name)) Release(name, ItemState::World);
            } else {
                Error("unknown action '" + action + "'");
            }
            // Runs after failed actions too; with nothing new in done_ it changes nothing.
            Propagate();
        }
        // Emptied so that the checks after the replay do not carry the label of the last step.
        stepLabel_.clear();
        if (!pending_.empty()) errors_.push_back("the walkthrough ends while cutscene " + pending_.front() + " is playing");
        // The index of the last scene plus one equals the length of the flow, so a chain that
        // stops in scene 2 of 3 is reported.
        if (flowIndex_ + 1 != flow_.size())
            errors_.push_back("the walkthrough ends in " + scene_ + " instead of " + flow_.back());
    }

    // ------------------------------------------------------------ coverage
    void CheckCoverage() {
        std::set<std::string> placed;
        for (auto& [name, s] : scenes_)
            for (const auto& on : s.order) {
                placed.insert(Str(*s.objects[on], "class"));
                placed.insert(ClassKey(*s.objects[on]));
            }
        for (const auto& f : Arr(data_, "families")) {
            // A family of kind "placed" has only to exist in some scene. The others need one of
            // their classes touched during the replay. One class from the list is enough in both
            // cases.
            bool placedOnly = Str(f, "kind") == "placed";
            bool found = false;
            for (const auto& c : Names(f, "classes")) found = found || (placedOnly ? placed.count(c) : touchedClasses_.count(c));
            if (!found)
                errors_.push_back("puzzle family " + Str(f, "id") + (placedOnly ? " is placed in no scene" : " is missing from the chain"));
        }
        std::set<std::string> contingent;
        for (const auto& c : Arr(data_, "contingencies"))
            for (const auto& id : Names(c, "cutscenes"))
                if (const json* cs = Cutscene(id); cs && Str(*cs, "scene") == Str(c, "scene")) contingent.insert(id);
        for (const auto& [id, c] : cutscenes_) {
            std::string cond = Str(*c, "conditional");
            if (cond.empty()) {
                if (!finishedCutscenes_.count(id)) errors_.push_back("cutscene " + id + " never plays in the chain");
                continue;
            }
            // A conditional cutscene need not play in the chain, but some contingency has to
            // describe when it does. The tests below make sure its condition can arise in that
            // scene.
            if (!contingent.count(id)) errors_.push_back("cutscene " + id + " plays only on " + cond + " but no contingency names it");
            Scene* s = SceneOf(Str(*c, "scene"));
            if (!s) continue;
            if (cond == "boss" && (!s->def->contains("boss") || (*s->def)["boss"].is_null()))
                errors_.push_back("cutscene " + id + " needs a boss, but " + s->name + " has none");
            if (cond == "countdown" && !Flag(*s->def, "countdown"))
                errors_.push_back("cutscene " + id + " needs the countdown, but " + s->name + " has none");
        }
        for (const auto& [id, h] : hints_)
            if (!servedQuests_.count(id)) errors_.push_back("hint " + std::to_string(id) + " is served by no step");
    }

    // A hint completes when the objects of its required quests are marked as used. If two objects
    // of the scene carry quest 5 and the replay marks one, the other is reported, because a single
    // unmarked carrier keeps the hint open.
    void CheckRequiredMarks() {
        for (const auto& [id, h] : hints_) {
            std::string sc = Str(*h, "scene");
            Scene* s = SceneOf(sc);
            if (!s || !h->contains("required")) continue;
            for (const auto& v : (*h)["required"]) {
                int r = v.is_number_integer() ? v.get<int>() : 0;
                for (const auto& on : s->order)
                    if (Int(*s->objects[on], "quest") == r && r != 0 && !marked_.count(sc + "/" + on))
                        errors_.push_back("hint " + std::to_string(id) + " can never complete: it requires quest " +
                                          std::to_string(r) + ", and " + on + " (" + Str(*s->objects[on], "class") +
                                          ") is never marked used by the chain");
            }
        }
    }
};


// ------------------------------------------------------------ texts, lights, modes
// Reading speed is counted in characters, not bytes.
size_t Characters(const std::string& s) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and add nothing. The two bytes of "é"
    // therefore count as one.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

constexpr double kMaxCharactersPerSecond = 15.0;

void CheckSubtitleSpeed(const json& data, std::vector<std::string>& errors) {
    for (const auto& [track, lines] : Sub(data, "subtitles").items()) {
        if (!lines.is_array()) continue;
        for (const auto& line : lines) {
            auto d = line.find("duration");
            double seconds = (d != line.end() && d->is_number()) ? d->get<double>() : 0.0;
            // A line without a positive duration gets a huge rate, so it is reported and nothing
            // is divided by zero. 45 characters in 2.5 s give 18 and fail; in 3 s they give 15,
            // which still passes because the limit itself is allowed.
            double cps = seconds > 0 ? Characters(Str(line, "en")) / seconds : 1e9;
            if (cps > kMaxCharactersPerSecond) {
                std::ostringstream msg;
                msg.precision(3);
                msg << "subtitle " << Str(line, "key") << " of " << track << " runs at " << cps
                    << " characters a second; split it or give it more time (at most " << kMaxCharactersPerSecond << ")";
                errors.push_back(msg.str());
            }
        }
    }
}

// Accepts whole numbers and fractions. The fallback also replaces a value of the wrong type.
double Num(const json& j, const char* key, double fallback = 0.0) {
    auto it = j.find(key);
    return (it != j.end() && it->is_number()) ? it->get<double>() : fallback;
}

// Reads a position [x, y]. On false x and y are left untouched, and the callers here leave them
// uninitialised, so the result has to be tested before they are used.
bool Cell(const json& j, const char* key, double& x, double& y) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return false;
    x = (*it)[0].get<double>();
    y = (*it)[1].get<double>();
    return true;
}

// Size of one map cell in the unit of the light ranges. An unknown map or an absent size counts as
// 1, so distances are then taken in cells.
double CellSize(const json& data, const std::string& mapId) {
    for (const auto& m : Arr(Sub(data, "maps"), "list"))
        if (Str(m, "id") == mapId) return Num(m, "cell", 1.0);
    return 1.0;
}

bool IsColour(const std::string& c) {
    // The length is tested first, so c[0] is never read from an empty text. "#1a2B3c" passes; the
    // short form "#abc" does not.
    if (c.size() != 7 || c[0] != '#') return false;
    return std::all_of(c.begin() + 1, c.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); });
}

// Clues the player must read in the dark need a lamp, candle or moonlight of
// their own room within its range; lightning comes and goes, so it never counts.
void CheckLights(const json& data, std::vector<std::string>& errors) {
    static const std::set<std::string> kinds = {"lamp", "candle", "moonlight"};
    for (const auto& [sceneName, scene] : Sub(data, "scenes").items()) {
        std::map<std::string, std::string> roomMap;
        // Needed for the cell size: a light's range is compared with a distance on the map of its
        // room.
        for (const auto& r : Arr(scene, "rooms")) roomMap[Str(r, "id")] = Str(r, "map");
        const json& lights = Arr(scene, "lights");
        for (const auto& l : lights) {
            std::string where = "scene " + sceneName + ": light " + Str(l, "name");
            double x, y;
            if (!roomMap.count(Str(l, "room"))) errors.push_back(where + " lies in unknown room " + Str(l, "room"));
            if (!kinds.count(Str(l, "kind"))) errors.push_back(where + " is of unknown kind '" + Str(l, "kind") + "' (lamp, candle or moonlight)");
            if (!Cell(l, "at", x, y)) errors.push_back(where + " has no position");
            if (!IsColour(Str(l, "colour"))) errors.push_back(where + " has no colour as #rrggbb");
            if (Num(l, "intensity") <= 0 || Num(l, "range") <= 0) errors.push_back(where + " needs a positive intensity and range");
        }
        auto lit = [&](const json& thing, const std::string& what) {
            std::string room = Str(thing, "room");
            double x, y;
            if (!Cell(thing, "at", x, y)) return;  // the map check reports it
            double cell = CellSize(data, roomMap[room]);
            for (const auto& l : lights) {
                double lx, ly;
                // A light in another room does not count, however near it stands on the map.
                if (Str(l, "room") != room || !Cell(l, "at", lx, ly)) continue;
                // Positions are in cells and the range is not, so the distance is scaled first.
                // From (2, 3) to (6, 6) it is 5 cells; with a cell of 0.5 that is 2.5, and a range
                // of 2.5 just reaches.
                if (std::hypot(lx - x, ly - y) * cell <= Num(l, "range")) return;
            }
            errors.push_back("scene " + sceneName + ": " + what + " needs light, but no lamp, candle or moonlight in " + room +
                             " reaches it");
        };
        for (const auto& o : Arr(scene, "objects"))
            if (Flag(o, "needsLight")) lit(o, Str(o, "name"));
        for (const auto& [list, slots] : Sub(scene, "itemSlots").items())
            for (const auto& slot : slots)
                if (Flag(slot, "needsLight")) lit(slot, "slot " + Str(slot, "name"));
    }
}

// The five modes must stay five: each harder mode chases faster, grants fewer
// life-point requests and gives less time, and no mode whose boss is as slow
// as Normal's may run out the clock on a first-time player.
void CheckModes(const json& data, std::vector<std::string>& errors) {
    const json& modes = Sub(data, "modes");
    // Data without modes is not tested, so a document can leave this part out.
    if (modes.empty()) return;
    static const char* order[] = {"Practice", "Easy", "Normal", "Hard", "Extreme"};
    const json& boss = Sub(modes, "BossLevelConfig");
    const json& lives = Sub(modes, "MaxLifePoint");
    const json& clock = Sub(modes, "SavePointLevelConfig");
    double firstTime = 0;
    const json& range = Arr(Sub(Sub(data, "playTime"), "firstTimeMinutes"), "darkFloors");
    // Takes the upper end of the range, the slowest first-time player, and turns minutes into
    // seconds: [30, 40] gives 2400. Without a range firstTime stays 0 and the clock test below
    // finds no shortage.
    if (range.size() == 2 && range[1].is_number()) firstTime = range[1].get<double>() * 60.0;
    double normalChase = Num(Sub(boss, "NormalMode"), "chasingSpeed", 1.0);
    for (int i = 0; i < 5; ++i) {
        // The boss and clock tables use keys such as "HardMode", while the life-point table is
        // read with the bare "Hard".
        std::string mode = std::string(order[i]) + "Mode";
        double chase = Num(Sub(boss, mode.c_str()), "chasingSpeed");
        double time = Num(Sub(clock, mode.c_str()), "timeCountDown");
        // Modes with a faster boss than Normal may be too short for a newcomer; the others may
        // not. With 2400 s needed, 1800 s at Normal's speed is reported as 30 minutes against 40.
        if (chase <= normalChase && time < firstTime) {
            std::ostringstream msg;
            msg << mode << " gives " << time / 60 << " minutes on the dark floors, less than the " << firstTime / 60
                << " a first-time player needs";
            errors.push_back(msg.str());
        }
        // The first mode has no easier neighbour. The rest are compared with the one before, and
        // equal values fail too. A missing chase speed reads as 0 and is reported as no faster.
        if (i == 0) continue;
        std::string prev = std::string(order[i - 1]) + "Mode";
        if (chase <= Num(Sub(boss, prev.c_str()), "chasingSpeed"))
            errors.push_back(mode + " chases no faster than " + prev + ": the modes must differ in boss speed");
        if (Num(lives, order[i]) >= Num(lives, order[i - 1]))
            errors.push_back(mode + " grants as many life-point requests as " + prev);
        if (time >= Num(Sub(clock, prev.c_str()), "timeCountDown"))
            errors.push_back(mode + " gives as much time as " + prev);
    }
}

// Whatever refuses the player must say why: every held-fast item names a
// refusal text, and every text an object names exists.
void CheckRefusals(const json& data, std::vector<std::string>& errors) {
    std::set<std::string> texts;
    // Collected before the scenes are read, so the order of the sections in the document does not
    // matter.
    for (const auto& h : Arr(data, "helpTexts")) texts.insert(Str(h, "key"));
    for (const auto& [sceneName, scene] : Sub(data, "scenes").items())
        for (const auto& o : Arr(scene, "objects")) {
            std::string where = "scene " + sceneName + ": " + Str(o, "name");
            const json& config = Sub(o, "config");
            std::string refusal = Str(config, "refusalText");
            if (Flag(o, "item") && Flag(o, "locked") && refusal.empty())
                errors.push_back(where + " is held fast but says nothing when the player tries to take it");
            // Covers the three places where an object can name a text. Empty ones are skipped,
            // since only a locked item has to have one.
            for (const std::string& key : {refusal, Str(config, "helpText"), Str(Sub(config, "deadEnd"), "helpText")})
                if (!key.empty() && !texts.count(key)) errors.push_back(where + " shows help text " + key + ", which is not listed");
        }
}


// ------------------------------------------------------------ maps
// A map in the design document is two fenced blocks of the same size, "plan ID"
// (walls, doors, marks) and "rooms ID" (the room key of every cell), each a
// ruler line and then numbered rows of two characters per cell.
using Grid = std::vector<std::vector<std::string>>;

// The two drawings of one map. Both are indexed [row][column] with cells of two characters, and
// one position is looked up in both, so they have to line up.
struct MapPair {
    Grid plan, rooms;
};

std::map<std::string, MapPair> ReadMaps(const std::string& doc, std::vector<std::string>& errors) {
    std::map<std::string, MapPair> maps;
    std::istringstream in(doc);
    std::string line;
    while (std::getline(in, line)) {
        // rfind with position 0 looks at the start of the line only, so this is a test for a
        // prefix. The lengths 8 and 9 below are those of the two prefixes.
        bool isPlan = line.rfind("```plan ", 0) == 0, isRooms = line.rfind("```rooms ", 0) == 0;
        if (!isPlan && !isRooms) continue;
        std::string id = line.substr(isPlan ? 8 : 9);
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
        Grid grid;
        bool ruler = true;
        // This loop uses up the closing fence as well, and the outer loop goes on behind it.
        while (std::getline(in, line) && line.rfind("```", 0) != 0) {
            if (ruler) {
                ruler = false;
                continue;
            }
            size_t i = 0;
            while (i < line.size() && line[i] == ' ') ++i;
            size_t digits = i;
            while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
            // Rows have to be numbered 0, 1, 2 without gaps, so the number must equal the count of
            // rows read. The test for no digits comes first because stoul throws on empty text.
            if (digits == i || std::stoul(line.substr(i, digits - i)) != grid.size()) {
                errors.push_back("map " + id + ": row " + std::to_string(grid.size()) + " is missing or misnumbered");
                // Rows read so far are kept. The outer loop passes over the rest of the block,
                // since those lines do not open a new one.
                break;
            }
            // Skips one separator after the number. With three rows read, " 3 ##..01" has the
            // number 3 and the body "##..01", which gives the cells "##", ".." and "01".
            std::string body = digits + 1 <= line.size() ? line.substr(digits + 1) : std::string();
            std::vector<std::string> row;
            // Pads an odd last character with a blank, so each cell has two characters even where
            // an editor has trimmed the line's end.
            for (size_t k = 0; k < body.size(); k += 2) row.push_back(body.substr(k, 2) + (k + 1 < body.size() ? "" : " "));
            grid.push_back(std::move(row));
        }
        (isPlan ? maps[id].plan : maps[id].rooms) = std::move(grid);
    }
    return maps;
}

std::string At(const Grid& g, int x, int y) {
    // Outside the drawing reads as blank. Rows may differ in length, so x is tested against its
    // own row, and neighbours at the edge need no special case.
    if (y < 0 || y >= static_cast<int>(g.size()) || x < 0 || x >= static_cast<int>(g[y].size())) return "  ";
    return g[y][x];
}

// Exactly two digits: "07" is a door, while "7 " is not.
bool IsDoorNumber(const std::string& c) {
    return c.size() == 2 && std::isdigit(static_cast<unsigned char>(c[0])) && std::isdigit(static_cast<unsigned char>(c[1]));
}

// Compares positions in the JSON with the drawings. The constructor reads the maps once; Run tests
// that listed maps have both blocks, then goes through the scenes. rooms_ belongs to the scene
// being checked and is refilled for each one, and the lookups by room depend on it.
class MapCheck {
public:
    // Reading errors go into the same list that Run returns, ahead of those from the comparison.
    MapCheck(const json& data, const std::string& doc) : data_(data) { maps_ = ReadMaps(doc, errors_); }

    std::vector<std::string> Run() {
        for (const auto& m : Arr(Sub(data_, "maps"), "list")) {
            std::string id = Str(m, "id");
            auto it = maps_.find(id);
            if (it == maps_.end() || it->second.plan.empty() || it->second.rooms.empty()) {
                errors_.push_back("map " + id + " has no plan and rooms blocks in the design document");
                continue;
            }
            if (it->second.plan.size() != it->second.rooms.size())
                errors_.push_back("map " + id + ": the plan and the rooms blocks differ in height");
        }
        for (const auto& [sceneName, scene] : Sub(data_, "scenes").items()) CheckScene(sceneName, scene);
        return errors_;
    }

private:
    const json& data_;
    std::map<std::string, MapPair> maps_;
    std::vector<std::string> errors_;
    std::map<std::string, const json*> rooms_;

    // Null when the room is not in the current scene or its map was not drawn. Callers also
    // compare the returned pointers to learn whether two rooms share a map.
    const MapPair* MapOfRoom(const std::string& room) {
        auto r = rooms_.find(room);
        if (r == rooms_.end()) return nullptr;
        auto m = maps_.find(Str(*r->second, "map"));
        return m == maps_.end() ? nullptr : &m->second;
    }

    bool Touches(const Grid& rooms, int x, int y, const std::string& key) {
        // Looks at the four direct neighbours; rooms that meet only at a corner do not touch.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            if (At(rooms, x + dx, y + dy) == key) return true;
        return false;
    }

    // A thing stands on a cell of its room, or in an opening (door, arch,
    // trapdoor, bars) next to one.
    bool Place(const std::string& where, const std::string& room, const json& thing, const char* key = "at") {
        const MapPair* m = MapOfRoom(room);
        // No message here: the loop over the rooms in CheckScene has already reported a room
        // without a map.
        if (!m) return false;
        double fx, fy;
        if (!Cell(thing, key, fx, fy)) {
            errors_.push_back(where + " has no position on the map of " + room);
            return false;
        }
        // A position may lie inside a cell: (4.5, 2.9) belongs to cell (4, 2). floor sends -0.5 to
        // -1, outside the grid, where a plain cast would give 0.
        int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
        std::string roomKey = Str(*rooms_[room], "key");
        std::string cell = At(m->rooms, x, y);
        // "++" is an opening, which belongs to no single room, so it is accepted when a direct
        // neighbour is a cell of the thing's room.
        bool ok = cell == roomKey || (cell == "++" && Touches(m->rooms, x, y, roomKey));
        if (!ok) {
            errors_.push_back(where + " at (" + std::to_string(x) + ", " + std::to_string(y) + ") is not on the cells of " + room +
                              " (the rooms map reads '" + cell + "' there, " + room + " is '" + roomKey + "')");
            return false;
        }
        std::string mark = Str(thing, "mark");
        // A wrong mark is reported, but the thing still counts as placed, so the caller goes on
        // with its remaining tests.
        if (!mark.empty() && At(m->plan, x, y) != mark)
            errors_.push_back(where + " should be drawn as '" + mark + "' at (" + std::to_string(x) + ", " + std::to_string(y) +
                              "), but the plan shows '" + At(m->plan, x, y) + "'");
        return true;
    }

    void CheckScene(const std::string& sceneName, const json& scene) {
        rooms_.clear();
        std::map<std::string, const json*> objects;
        for (const auto& r : Arr(scene, "rooms")) {
            std::string id = Str(r, "id");
            // Entered before MapOfRoom is asked, because that looks the room up in rooms_.
            rooms_[id] = &r;
            std::string where = "scene " + sceneName + ": room " + id;
            const MapPair* m = MapOfRoom(id);
            if (!m) {
                errors_.push_back(where + " names no map of the design document");
                continue;
            }
            bool found = false;
            for (const auto& row : m->rooms) found = found || Contains(row, Str(r, "key"));
            if (!found) errors_.push_back(where + ": its key '" + Str(r, "key") + "' is on no cell of map " + Str(r, "map"));
        }
        if (rooms_.empty()) return;
        for (const auto& o : Arr(scene, "objects")) objects[Str(o, "name")] = &o;
        std::map<std::string, std::set<int>> doorNumbers;  // map id -> IDDoor drawn for this scene
        for (const auto& o : Arr(scene, "objects")) {
            std::string room = Str(o, "room"), name = Str(o, "name");
            if (room.empty()) continue;
            std::string where = "scene " + sceneName + ": " + name;
            // Without a valid place the door number and "on" tests would mostly repeat the same
            // mistake. A door skipped here is also missing from doorNumbers, so its drawing may be
            // reported below.
            if (!Place(where, room, o)) continue;
            int id = Int(Sub(o, "config"), "IDDoor");
            if (Flag(o, "door") && id > 0) {
                char num[16];
                // The drawing has two characters per cell, so door 7 is drawn as "07". Place has
                // already compared the mark with the plan; this ties the mark to the IDDoor.
                std::snprintf(num, sizeof num, "%02d", id);
                if (Str(o, "mark") != num) errors_.push_back(where + " must be drawn with its door number " + num);
                doorNumbers[Str(*rooms_[room], "map")].insert(id);
            }
            std::string on = Str(o, "on");
            if (!on.empty()) {
                auto target = objects.find(on);
                double x, y, tx, ty;
                if (target == objects.end() || !Cell(*target->second, "at", tx, ty) || !Cell(o, "at", x, y) ||
                    Str(*target->second, "room") != room)
                    errors_.push_back(where + " is set on " + on + ", which is not placed in the same room");
                else if (std::hypot(tx - x, ty - y) > 1.5)
                    errors_.push_back(where + " is set on " + on + " but stands " + std::to_string(std::hypot(tx - x, ty - y)) +
                                      " cells away from it");
            }
        }
        // Every door drawn on a map of this scene is a door of the scene, and
        // every link through a door opens onto both its rooms.
        for (const auto& [mapId, m] : maps_) {
            // Maps used by no room of this scene are left out, as their doors belong elsewhere.
            bool ours = false;
            for (const auto& [rid, r] : rooms_) ours = ours || Str(*r, "map") == mapId;
            if (!ours) continue;
            for (size_t y = 0; y < m.plan.size(); ++y)
                for (size_t x = 0; x < m.plan[y].size(); ++x)
                    if (IsDoorNumber(m.plan[y][x]) && !doorNumbers[mapId].count(std::stoi(m.plan[y][x])))
                        errors_.push_back("map " + mapId + ": door " + m.plan[y][x] + " at (" + std::to_string(x) + ", " +
                                          std::to_string(y) + ") is no door of " + sceneName);
        }
        for (const auto& l : Arr(scene, "links")) {
            auto via = objects.find(Str(l, "via"));
            if (via == objects.end() || !Flag(*via->second, "door")) continue;
            double fx, fy;
            if (!Cell(*via->second, "at", fx, fy)) continue;
            const MapPair* m = MapOfRoom(Str(*via->second, "room"));
            if (!m) continue;
            for (const auto& r : Names(l, "between")) {
                // A door leading to a room on another map has no cell beside it there to compare,
                // so that side is skipped.
                if (!rooms_.count(r) || MapOfRoom(r) != m) continue;
                // The door's cell must have a direct neighbour in the room. As the loop runs over
                // both rooms, a door drawn one cell off usually fails for one of them.
                if (!Touches(m->rooms, static_cast<int>(fx), static_cast<int>(fy), Str(*rooms_[r], "key")))
                    errors_.push_back("scene " + sceneName + ": " + via->first + " links " + r + " but does not open onto it on the map");
            }
        }
        for (const auto& [list, slots] : Sub(scene, "itemSlots").items())
            for (const auto& slot : slots) Place("scene " + sceneName + ": slot " + Str(slot, "name"), Str(slot, "room"), slot);
        for (const auto& l : Arr(scene, "lights")) Place("scene " + sceneName + ": light " + Str(l, "name"), Str(l, "room"), l);
        for (const auto& r : Arr(scene, "rooms"))
            for (const auto& [place, at] : Sub(r, "places").items()) {
                // Places are bare positions, so each is wrapped as a small object with "at" to go
                // through the same test as real objects.
                json thing = {{"at", at}};
                Place("scene " + sceneName + ": " + place, Str(r, "id"), thing);
            }
    }
};

// ------------------------------------------------------------ design rules
std::vector<std::string> DesignRules(const json& data) {
    std::vector<std::string> errors;
    const json& scenes = Sub(data, "scenes");
    // A scene that does not exist gives an empty set, so each class demanded of it is then
    // reported as lacking.
    auto classesOf = [&](const char* scene) {
        std::set<std::string> out;
        for (const auto& o : Arr(Sub(scenes, scene), "objects")) out.insert(Str(o, "class"));
        return out;
    };
    const json& house = Sub(scenes, "GamePlay");
    const json& houseRooms = Arr(house, "rooms");
    if (houseRooms.size() < 15)
        errors.push_back("GamePlay has " + std::to_string(houseRooms.size()) + " rooms; the house needs at least 15");
    std::set<int> above, below;
    // Sets hold distinct levels: rooms on 0, 1 and -1 give two above and one below, which passes.
    // A room without a level counts as 0.
    for (const auto& r : houseRooms) (Int(r, "level") < 0 ? below : above).insert(Int(r, "level"));
    if (above.size() < 2 || below.empty()) errors.push_back("the house needs two floors and a lower level");
    for (const char* cls : {"BodyStatue2", "Blood1", "BodyStatue", "DoorCellBarNew", "DemonHand", "PictureFrame", "Necklace",
                            "BloodListCondition", "Mirror1", "Mirror2Complete", "MirrorNum3", "Mirror4", "Mirror5Complete",
                            "BaphometHand", "BaphometBody", "EndGameCondition"})
        if (!classesOf("DARKFLOORS").count(cls)) errors.push_back(std::string("DARKFLOORS lacks a ") + cls);
    if (!classesOf("OUTDOOR").count("DoorOutDoor")) errors.push_back("OUTDOOR has no front door (DoorOutDoor)");
    if (!classesOf("GamePlay").count("GoToDarkFloor")) errors.push_back("GamePlay has no door to the dark floors (GoToDarkFloor)");

    for (auto it = scenes.begin(); it != scenes.end(); ++it) {
        const json& s = it.value();
        // The rules below are about hiding from the boss, so scenes without one, or with null in
        // its place, are skipped.
        if (!s.contains("boss") || s["boss"].is_null()) continue;
        std::map<std::string, const json*> objects;
        for (const auto& o : Arr(s, "objects")) objects[Str(o, "name")] = &o;
        std::map<std::string, bool> hasBed;
        for (const auto& r : Arr(s, "rooms")) hasBed[Str(r, "id")] = !Names(r, "beds").empty();
        for (const auto& r : Arr(s, "rooms")) {
            // A spawn point counts like a waypoint, because she may stand in the room either way.
            if (Names(r, "waypoints").empty() && Names(r, "spawnPoints").empty()) continue;
            std::string id = Str(r, "id");
            // A bed in the room, a bed one link away or one door that can be closed is enough; the
            // loop keeps covered true once something is found.
            bool covered = hasBed[id];
            for (const auto& l : Arr(s, "links")) {
                auto b = Names(l, "between");
                if (b.size() != 2 || !Contains(b, id)) continue;
                std::string other = b[0] == id ? b[1] : b[0];
                covered = covered || hasBed[other];
                auto via = objects.find(Str(l, "via"));
                // A locked DoorController counts only if the player can open it, by an item or
                // from one side. A door that stays locked for good offers no escape.
                bool closable = via != objects.end() && Str(*via->second, "class") == "DoorController" &&
                                (!Flag(*via->second, "locked") || !Names(*via->second, "requires").empty() ||
                                 !Str(*via->second, "unlockSide").empty());
                covered = covered || closable;
            }
            if (!covered)
                errors.push_back(it.key() + ": the boss walks through " + id +
                                 ", but no bed is in or next to it and no door of it can be closed");
        }
        // A room she can enter by one way only is a trap unless it hides the
        // player itself: a bed next door is behind her. Crawlways don't count as
        // a way, since she cannot follow through them.
        auto crawl = [&](const json& l) {
            auto via = objects.find(Str(l, "via"));
            return Str(l, "kind") == "low passage" || (via != objects.end() && Str(*via->second, "class") == "WallBreak");
        };
        std::set<std::string> crawlRooms;  // the crawlways themselves: she never stands in them
        std::map<std::string, bool> patrolled;
        for (const auto& r : Arr(s, "rooms")) patrolled[Str(r, "id")] = !Names(r, "waypoints").empty();
        for (const auto& l : Arr(s, "links"))
            if (crawl(l))
                for (const auto& b : Names(l, "between"))
                    if (!patrolled[b]) crawlRooms.insert(b);
        for (const auto& r : Arr(s, "rooms")) {
            std::string id = Str(r, "id");
            if (Names(r, "waypoints").empty() || hasBed[id]) continue;
            int ways = 0;
            for (const auto& l : Arr(s, "links")) {
                auto b = Names(l, "between");
                if (b.size() != 2 || !Contains(b, id) || crawl(l)) continue;
                // A plain link into a crawlway does not count as a way either, since it leads only
                // to a place she does not enter.
                if (crawlRooms.count(b[0] == id ? b[1] : b[0])) continue;
                ++ways;
            }
            // Zero is included: a patrolled room joined only by crawlways is as closed to the
            // player as one with a single door.
            if (ways <= 1)
                errors.push_back(it.key() + ": " + id + " is a dead end the boss patrols, and it has no bed of its own");
        }
    }
    CheckSubtitleSpeed(data, errors);
    CheckLights(data, errors);
    CheckModes(data, errors);
    CheckRefusals(data, errors);
    return errors;
}

}  // namespace

// The temporary Checker only borrows data, and the errors come back as a separate list, so nothing
// refers to the document after the call. An empty list means no error was found.
std::vector<std::string> CheckWalkthrough(const nlohmann::json& data) { return Checker(data).Run(); }

std::vector<std::string> CheckDesignRules(const nlohmann::json& data) { return DesignRules(data); }

// Works on both sources at once: positions and room keys come from data, the drawings from the
// text of designDocument.
std::vector<std::string> CheckMaps(const nlohmann::json& data, const std::string& designDocument) {
    return MapCheck(data, designDocument).Run();
}

}  // namespace design_test
