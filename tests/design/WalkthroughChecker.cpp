#include "design/WalkthroughChecker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <set>
#include <sstream>

namespace design_test {
namespace {

using nlohmann::json;

std::string Str(const json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

int Int(const json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_number_integer()) ? it->get<int>() : 0;
}

// Member lookups that hand back references into the document (never copies),
// so pointers taken from them stay valid.
const json& Arr(const json& j, const char* key) {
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

bool Flag(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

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

struct Scene {
    std::string name;
    const json* def = nullptr;
    std::map<std::string, const json*> objects;
    std::vector<std::string> order;  // object names in file order
    std::map<std::string, const json*> rooms;
};

enum class ItemState { Hidden, World, Carried, Consumed };

class Checker {
public:
    explicit Checker(const json& data) : data_(data) {}

    std::vector<std::string> Run() {
        if (!Index()) return errors_;
        CheckStatic();
        CheckHints();
        Replay();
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
    int maxSlots_ = 3;

    // replay state, reset on every scene change
    std::string scene_;
    size_t flowIndex_ = 0;
    std::string stepLabel_;
    std::map<std::string, ItemState> items_;
    std::map<std::string, std::string> droppedBy_;
    std::vector<std::string> carried_;
    std::string hand_;
    int slots_ = 1;
    std::set<std::string> done_, unlocked_, poweredOff_, fired_, given_;
    std::map<std::string, std::vector<std::string>> usedOn_;
    std::deque<std::string> pending_;
    std::string anchor_;

    // across the whole run
    std::set<std::string> finishedCutscenes_;
    std::set<std::string> touchedClasses_;
    std::set<std::string> marked_;  // "scene/object"
    std::set<int> servedQuests_;

    void Error(const std::string& msg) { errors_.push_back(stepLabel_ + msg); }

    Scene* SceneOf(const std::string& name) {
        auto it = scenes_.find(name);
        return it == scenes_.end() ? nullptr : &it->second;
    }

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
            for (const auto& o : Arr(it.value(), "objects")) {
                std::string n = Str(o, "name");
                if (n.empty()) {
                    errors_.push_back("scene " + s.name + ": an object has no name");
                    continue;
                }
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
        return errors_.empty();
    }

    // ------------------------------------------------------------ static checks
    void CheckStatic() {
        for (auto& [name, s] : scenes_) {
            std::map<std::string, std::string> nameKeys;
            std::map<int, std::string> doorIds;
            std::map<std::string, int> itemLoads;
            const json& slots = Sub(*s.def, "itemSlots");
            for (const auto& on : s.order) {
                const json& o = *s.objects[on];
                std::string room = Str(o, "room");
                std::string where = "scene " + name + ": " + on;
                if (!room.empty() && !s.rooms.count(room)) errors_.push_back(where + " lies in unknown room " + room);
                if (Flag(o, "item")) {
                    std::string key = Str(o, "nameKey");
                    if (key.empty()) errors_.push_back(where + " has no name key");
                    else if (nameKeys.count(key))
                        errors_.push_back(where + " shares the name key " + key + " with " + nameKeys[key] +
                                          ": the carried list would hold only one of them");
                    else nameKeys[key] = on;
                    std::string load = Str(o, "itemLoad");
                    if (room.empty() && load.empty()) errors_.push_back(where + " has neither a room nor an item slot list");
                    if (!load.empty()) {
                        if (load != "Hide" && load != "Visiable")
                            errors_.push_back(where + " draws from unknown slot list " + load);
                        ++itemLoads[load];
                    }
                }
                if (Flag(o, "door") && o.contains("config")) {
                    int id = Int(o["config"], "IDDoor");
                    if (doorIds.count(id)) errors_.push_back(where + " repeats IDDoor " + std::to_string(id) + " of " + doorIds[id]);
                    doorIds[id] = on;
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
                size_t have = Arr(slots, list.c_str()).size();
                if (static_cast<size_t>(count) > have)
                    errors_.push_back("scene " + name + ": " + std::to_string(count) + " items draw from the " + list +
                                      " slots but there are only " + std::to_string(have));
            }
            for (const auto& l : Arr(*s.def, "links")) {
                auto between = Names(l, "between");
                for (const auto& r : between)
                    if (!s.rooms.count(r)) errors_.push_back("scene " + name + ": a link names unknown room " + r);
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
                    for (const auto& other : s.order) has17 = has17 || Int(*s.objects[other], "quest") == 17;
                    if (!has17) errors_.push_back("scene " + name + ": chest " + on + " marks quest 17, which no object carries");
                }
    }

    // ------------------------------------------------------------ replay
    void EnterScene(const std::string& name) {
        scene_ = name;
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
        slots_ = s->def->contains("slots") ? Int(*s->def, "slots") : 1;
        anchor_ = Str(*s->def, "startRoom");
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
            items_[n] = ItemState::Carried;
            carried_.push_back(n);
            hand_ = n;
        }
        std::string sp = Str(*s->def, "startPlays");
        if (!sp.empty()) pending_.push_back(sp);
    }

    bool IsDoorLike(const json& o) { return Flag(o, "door") || Str(o, "class") == "DoorHidden"; }

    bool IsUnlocked(const std::string& name) {
        const json* o = Obj(name);
        if (!o) return false;
        return !Flag(*o, "locked") || unlocked_.count(name);
    }

    bool Passable(const json& link) {
        std::string via = Str(link, "via");
        if (via.empty()) return true;
        const json* o = Obj(via);
        if (!o) return false;
        if (IsDoorLike(*o)) return IsUnlocked(via);
        if (Str(*o, "class") == "WallBreak") return true;
        return done_.count(via) > 0;
    }

    std::set<std::string> ReachableRooms() {
        std::set<std::string> seen;
        Scene* s = SceneOf(scene_);
        if (!s || anchor_.empty()) return seen;
        std::deque<std::string> open{anchor_};
        seen.insert(anchor_);
        const json& links = Arr(*s->def, "links");
        while (!open.empty()) {
            std::string r = open.front();
            open.pop_front();
            for (const auto& l : links) {
                auto b = Names(l, "between");
                if (b.size() != 2 || !Passable(l)) continue;
                for (int i = 0; i < 2; ++i)
                    if (b[i] == r && !seen.count(b[1 - i])) {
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
            if (Contains(b, room) && !Passable(l)) shut.push_back(Str(l, "via"));
        }
        std::string out;
        for (const auto& v : shut) out += (out.empty() ? "" : ", ") + v;
        return out.empty() ? "" : " (closed: " + out + ")";
    }

    bool CheckReach(const json& o) {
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
        if (list.empty()) return true;
        Scene* s = SceneOf(scene_);
        const json& slotList = Arr(Sub(*s->def, "itemSlots"), list.c_str());
        if (slotList.empty()) {
            Error(name + " draws from the empty " + list + " slot list");
            return false;
        }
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
        return r.empty() ? anchor_ : r;
    }

    void Touch(const json& o) {
        touchedClasses_.insert(Str(o, "class"));
        touchedClasses_.insert(ClassKey(o));
    }

    void Mark(const std::string& name) { marked_.insert(scene_ + "/" + name); }

    // Puts an item into the player's hand the way a take does: with a full
    // list the item in hand is dropped where the player stands.
    bool Carry(const std::string& name, const std::string& why) {
        if (static_cast<int>(carried_.size()) >= slots_) {
            if (hand_.empty()) {
                Error("all " + std::to_string(slots_) + " slots are full and nothing is in hand: " + why + " is refused");
                return false;
            }
            items_[hand_] = ItemState::World;
            droppedBy_[hand_] = name;
            carried_.erase(std::remove(carried_.begin(), carried_.end(), hand_), carried_.end());
        }
        items_[name] = ItemState::Carried;
        droppedBy_.erase(name);
        carried_.push_back(name);
        hand_ = name;
        return true;
    }

    void Release(const std::string& name, ItemState to) {
        items_[name] = to;
        carried_.erase(std::remove(carried_.begin(), carried_.end(), name), carried_.end());
        if (hand_ == name) hand_ = carried_.empty() ? std::string() : carried_.front();
    }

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
        return false;
    }

    void ApplyEffects(const json& e, const std::string& source) {
        for (const auto& n : Names(e, "reveals"))
            if (items_.count(n) && items_[n] == ItemState::Hidden) items_[n] = ItemState::World;
        for (const auto& n : Names(e, "unlocks")) {
            unlocked_.insert(n);
            if (const json* o = Obj(n)) Touch(*o);
        }
        for (const auto& n : Names(e, "powersOff")) poweredOff_.insert(n);
        for (const auto& n : Names(e, "completes")) Complete(n);
        // A granted slot comes before the gift, as in the boy's cutscene.
        if (e.contains("addSlot")) slots_ = std::min(slots_ + Int(e, "addSlot"), maxSlots_);
        std::string gives = Str(e, "gives");
        if (!gives.empty()) {
            if (items_.count(gives) && items_[gives] == ItemState::Hidden) items_[gives] = ItemState::World;
            Carry(gives, source + " giving " + gives);
        }
        std::string tp = Str(e, "teleport");
        if (!tp.empty()) anchor_ = tp;
        std::string plays = Str(e, "plays");
        if (!plays.empty()) pending_.push_back(plays);
    }

    void Complete(const std::string& name) {
        if (done_.count(name)) return;
        const json* o = Obj(name);
        if (!o) return;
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
                for (const auto& a : Names(o, "after")) ready = ready && done_.count(a);
                if (!ready) continue;
                Complete(on);
                if (kSelfMarkingSolvers.count(Str(o, "class"))) Mark(on);
                changed = true;
            }
        }
    }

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
            if (!RequireCarried(key)) return;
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
        if (o.contains("effects") && !done_.count(name)) {
            done_.insert(name);
            ApplyEffects(o["effects"], name);
        }
    }

    void DoUse(const json& step, const json& o, const std::string& name) {
        if (Flag(o, "item")) {
            Error(name + " is an item: take it instead of using it");
            return;
        }
        if (Flag(o, "trigger")) {
            Error(name + " is a trigger volume: enter it instead");
            return;
        }
        if (!CheckReach(o)) return;
        std::string item = Str(step, "item");
        if (!item.empty() && !RequireCarried(item)) return;
        Touch(o);
        if (!item.empty())
            if (const json* it = Obj(item)) Touch(*it);
        std::string cls = Str(o, "class");
        bool marks = !kNonMarkingTargets.count(cls);
        auto consume = [&](const std::string& it) {
            bool keep = (o.contains("consumes") && !Flag(o, "consumes")) || Contains(Names(o, "keeps"), it);
            if (!keep) Release(it, ItemState::Consumed);
        };

        if (IsDoorLike(o)) {
            if (IsUnlocked(name)) {
                if (!item.empty()) Error(name + " is already unlocked; " + item + " is not needed");
                return;
            }
            if (Flag(o, "electric") && !poweredOff_.count(name)) {
                Error(name + " is held shut by power: cut it first");
                return;
            }
            if (!item.empty()) {
                if (!Contains(Names(o, "requires"), item)) {
                    Error(name + " does not open with " + item);
                    return;
                }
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
                if (!ReachableRooms().count(side)) {
                    Error(name + " opens only from " + side + ", which the player cannot reach");
                    return;
                }
                if (marks) Mark(name);
            }
            unlocked_.insert(name);
            Complete(name);
            return;
        }

        if (cls == "Bullet") {
            if (done_.count(name)) Error(name + " was already collected");
            Complete(name);
            return;
        }

        if (o.contains("code")) {
            if (done_.count(name)) {
                Error(name + " is already open");
                return;
            }
            if (Str(step, "code") != Str(o, "code")) {
                Error(name + " does not open with code '" + Str(step, "code") + "'");
                return;
            }
            if (marks) {
                Mark(name);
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
            given_.insert(name);
            std::string gives = Str(o["firstUse"], "gives");
            if (items_.count(gives) && items_[gives] == ItemState::Hidden) items_[gives] = ItemState::World;
            Carry(gives, name + " handing over " + gives);
            return;
        }

        std::vector<std::string> needs = Names(o, "needs");
        bool hasNeedsAny = o.contains("needsAny");
        if (!needs.empty() || hasNeedsAny) {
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
                    Error(name + " does not accept " + item);
                    return;
                }
                want = static_cast<size_t>(std::max(1, Int(o["needsAny"], "count")));
            } else if (Flag(o, "ordered")) {
                if (used.size() >= needs.size() || needs[used.size()] != item) {
                    Error(name + " needs " + (used.size() < needs.size() ? needs[used.size()] : std::string("nothing more")) +
                          " next, not " + item);
                    return;
                }
            } else if (!Contains(needs, item) || Contains(used, item)) {
                Error(name + " does not accept " + item);
                return;
            }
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

    void MarkFirstWithQuest(int q) {
        Scene* s = SceneOf(scene_);
        for (const auto& on : s->order)
            if (Int(*s->objects[on], "quest") == q) {
                Mark(on);
                return;
            }
    }

    void DoChangeScene(const json& step, const std::string& name) {
        std::string to = Str(step, "to");
        std::string leadsTo;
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
            stepLabel_ = "step " + std::to_string(n) + " (" + sc + ", " + action + " " + name + "): ";
            if (sc != scene_) {
                Error("happens in " + sc + " but the player is in " + scene_);
                continue;
            }
            if (!pending_.empty() && action != "wait") {
                Error("comes while cutscene " + pending_.front() + " is still playing");
                continue;
            }
            if (action == "wait") {
                if (pending_.empty() || pending_.front() != name) {
                    Error("waits for " + name + ", which is not playing");
                    continue;
                }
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
                continue;
            }
            const json* o = Obj(name);
            if (!o) {
                Error("unknown object " + name + " in " + scene_);
                continue;
            }
            std::string item = Str(step, "item");
            if (action != "drop") CheckStepQuest(step, o, action == "take" ? (Flag(*o, "locked") ? item : "") : item);
            if (action == "take") {
                DoTake(step, *o, name);
            } else if (action == "use") {
                DoUse(step, *o, name);
            } else if (action == "enter") {
                if (!Flag(*o, "trigger")) {
                    Error(name + " is not a trigger volume");
                } else if (fired_.count(name)) {
                    Error(name + " has already fired");
                } else if (CheckReach(*o)) {
                    fired_.insert(name);
                    Touch(*o);
                    anchor_ = RoomOf(*o);
                    if (o->contains("effects")) ApplyEffects((*o)["effects"], name);
                }
            } else if (action == "goto") {
                if (CheckReach(*o)) Touch(*o);
            } else if (action == "drop") {
                if (RequireCarried(name)) Release(name, ItemState::World);
            } else {
                Error("unknown action '" + action + "'");
            }
            Propagate();
        }
        stepLabel_.clear();
        if (!pending_.empty()) errors_.push_back("the walkthrough ends while cutscene " + pending_.front() + " is playing");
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

// ------------------------------------------------------------ design rules
std::vector<std::string> DesignRules(const json& data) {
    std::vector<std::string> errors;
    const json& scenes = Sub(data, "scenes");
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
        if (!s.contains("boss") || s["boss"].is_null()) continue;
        std::map<std::string, const json*> objects;
        for (const auto& o : Arr(s, "objects")) objects[Str(o, "name")] = &o;
        std::map<std::string, bool> hasBed;
        for (const auto& r : Arr(s, "rooms")) hasBed[Str(r, "id")] = !Names(r, "beds").empty();
        for (const auto& r : Arr(s, "rooms")) {
            if (Names(r, "waypoints").empty() && Names(r, "spawnPoints").empty()) continue;
            std::string id = Str(r, "id");
            bool covered = hasBed[id];
            for (const auto& l : Arr(s, "links")) {
                auto b = Names(l, "between");
                if (b.size() != 2 || !Contains(b, id)) continue;
                std::string other = b[0] == id ? b[1] : b[0];
                covered = covered || hasBed[other];
                auto via = objects.find(Str(l, "via"));
                bool closable = via != objects.end() && Str(*via->second, "class") == "DoorController" &&
                                (!Flag(*via->second, "locked") || !Names(*via->second, "requires").empty() ||
                                 !Str(*via->second, "unlockSide").empty());
                covered = covered || closable;
            }
            if (!covered)
                errors.push_back(it.key() + ": the boss walks through " + id +
                                 ", but no bed is in or next to it and no door of it can be closed");
        }
    }
    return errors;
}

}  // namespace

std::vector<std::string> CheckWalkthrough(const nlohmann::json& data) { return Checker(data).Run(); }

std::vector<std::string> CheckDesignRules(const nlohmann::json& data) { return DesignRules(data); }

}  // namespace design_test
