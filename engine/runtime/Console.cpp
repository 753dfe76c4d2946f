/*
 * Runs text commands against a game and answers with dumped Value objects. RunScript feeds lines
 * to RunLine, which cuts comments, splits words with Tokenize, looks the first word up in a
 * command table shared by all consoles and passes the rest to its handler. A handler returns the
 * reply's fields or throws, and RunLine turns either outcome into a reply with an ok flag. The
 * step, wait and scene load commands advance the game themselves, by the console's dt per frame.
 * Log messages go to the same output through a sink that lives as long as the console.
 */
#include "engine/runtime/Console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <istream>
#include <map>
#include <ostream>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Lookup.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
// The map is built on first use, so Register can be called from another file's static initializer
// without depending on initialization order.
std::map<std::string, Console::Handler>& Commands() {
    static std::map<std::string, Console::Handler> c;
    return c;
}

Value Vec(const Vector3& v) {
    // + 0.0f turns -0 into 0 for readable replies.
    return Value(Value::Array{Value(v.x + 0.0f), Value(v.y + 0.0f), Value(v.z + 0.0f)});
}

Value FrameReply() {
    Value r = Value::MakeObject();
    r.Set("frame", Value(static_cast<int64_t>(Time::frameCount)));
    r.Set("time", Value(Time::time));
    return r;
}

// Checks a minimum only, and a does not include the command word itself; extra words are left to
// the handler.
void Need(const std::vector<std::string>& a, size_t n, const char* usage) {
    if (a.size() < n) throw ConsoleError(std::string("usage: ") + usage);
}

// Puts back text that Tokenize split, with one space between words whatever the line had. When
// from is past the end the result is empty.
std::string Join(const std::vector<std::string>& a, size_t from) {
    std::string s;
    for (size_t i = from; i < a.size(); ++i) s += (i > from ? " " : "") + a[i];
    return s;
}

// Ranges the console accepts; beyond them a command would hang or poison the game.
constexpr long long kMaxStepFrames = 1000000;
// Limits both the seconds and, through the division by dt in wait, the number of frames.
constexpr double kMaxWaitSeconds = 3600;
constexpr double kMaxConsoleNumber = 1e9;

// A whole word as a finite number within [lo, hi].
double Number(const std::string& w, double lo, double hi, const std::string& what) {
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(w, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // used is 0 when stod threw, and shorter than the word when something trails the number: "12x"
    // gives 2 of 3 and is refused. The isfinite test is needed because stod accepts "nan" and
    // "inf", and NaN would pass both range comparisons.
    if (used == 0 || used != w.size() || !std::isfinite(v) || v < lo || v > hi) {
        char range[96];
        std::snprintf(range, sizeof range, "%g to %g", lo, hi);
        throw ConsoleError(what + " must be a number from " + range + ", got '" + w + "'");
    }
    return v;
}

// Values for fields and operations: no number beyond what a float holds sensibly.
void CheckNumbers(const Value& v, const std::string& word) {
    // Walks into nested arrays and objects so that a bad number deep in a value is found. The
    // whole word is passed down, so the error quotes what was typed and not just the inner
    // element.
    if (v.IsArray()) {
        for (size_t i = 0; i < v.size(); ++i) CheckNumbers(v[i], word);
    } else if (v.IsObject()) {
        for (auto& [k, m] : v.AsObject()) CheckNumbers(m, word);
    } else if (v.IsNumber() && !v.IsInt()) {
        const double d = v.AsDouble();
        if (!std::isfinite(d) || std::abs(d) > kMaxConsoleNumber)
            throw ConsoleError("numbers must be finite and within ±1e9, got '" + word + "'");
    }
}

// The common way in for values given to set and call, so both apply the same number check before a
// component sees anything.
Value CheckedValue(const std::string& word) {
    Value v = Console::ParseValue(word);
    CheckNumbers(v, word);
    return v;
}

bool ParseBool(const std::string& w) {
    if (w == "true") return true;
    if (w == "false") return false;
    throw ConsoleError("expected true or false, got '" + w + "'");
}

// A key with no stored kind falls to the default and gives an empty Value, as in PrefType. So
// prefs get on an unknown key succeeds with empty type and value instead of failing.
Value PrefValue(const std::string& key) {
    switch (PlayerPrefs::GetKind(key)) {
        case PlayerPrefs::Kind::Int: return Value(static_cast<int64_t>(PlayerPrefs::GetInt(key)));
        case PlayerPrefs::Kind::Float: return Value(PlayerPrefs::GetFloat(key));
        case PlayerPrefs::Kind::String: return Value(PlayerPrefs::GetString(key));
        default: return Value();
    }
}

Value PrefType(const std::string& key) {
    switch (PlayerPrefs::GetKind(key)) {
        case PlayerPrefs::Kind::Int: return Value("int");
        case PlayerPrefs::Kind::Float: return Value("float");
        case PlayerPrefs::Kind::String: return Value("string");
        default: return Value();
    }
}

// Goes depth first, a parent before its children. The break lists an object once even if it has
// several components of the type, and there is no test for active, so inactive objects are listed
// too.
void CollectPaths(GameObject* go, const std::string& type, Value& out) {
    for (auto& c : go->Components())
        if (!c->IsDestroyPending() && c->TypeName() == type) {
            out.Append(go->Path());
            break;
        }
    for (size_t i = 0; i < go->childCount(); ++i) CollectPaths(go->GetChild(i), type, out);
}

// Both Register and the constructor call this, and the flag makes later calls do nothing. Without
// it, each new console would put the built-in handlers back over any that Register had replaced.
void RegisterBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& c = Commands();

    c["echo"] = [](Console&, const std::vector<std::string>& a) {
        Value r = Value::MakeObject();
        r.Set("text", Join(a, 0));
        return r;
    };

    c["step"] = [](Console& con, const std::vector<std::string>& a) {
        // With no argument one frame is run. Number has already limited n to 1000000, so the cast
        // to int below cannot overflow.
        const double n = a.empty() ? 1 : Number(a[0], 0, kMaxStepFrames, "step's frame count");
        if (n != std::floor(n))
            throw ConsoleError("step's frame count must be a whole number, got '" + a[0] + "'");
        con.runtime().StepFrames(static_cast<int>(n), con.dt());
        return FrameReply();
    };

    c["wait"] = [](Console& con, const std::vector<std::string>& a) {
        Need(a, 1, "wait SECONDS");
        const double s = Number(a[0], 0, kMaxWaitSeconds, "wait's seconds");
        // The seconds limit alone is not enough, since the cost depends on dt: 3600 seconds at
        // 0.01 is 360000 frames and runs, at 0.001 it is 3600000 and is refused.
        if (s / con.dt() > kMaxStepFrames)
            throw ConsoleError("wait " + a[0] + " would take more than " + std::to_string(kMaxStepFrames) +
                               " frames at this frame time");
        con.runtime().RunFor(static_cast<float>(s), con.dt());
        return FrameReply();
    };

    c["scene"] = [](Console& con, const std::vector<std::string>& a) {
        Need(a, 1, "scene load NAME | scene active");
        Value r = Value::MakeObject();
        if (a[0] == "active") {
            Scene* s = SceneManager::GetActiveScene();
            r.Set("scene", s ? Value(s->name()) : Value());
            return r;
        }
        if (a[0] != "load") throw ConsoleError("unknown scene command '" + a[0] + "'");
        Need(a, 2, "scene load NAME");
        auto op = SceneManager::LoadSceneAsync(a[1]);
        // The load finishes over frames, so this handler has to step the game itself. Those are
        // ordinary frames, so the game moves on while loading. The guard ends the wait after
        // 100000 steps if the load never completes.
        for (int guard = 0; !op->isDone() && guard < 100000; ++guard) con.runtime().Step(con.dt());
        if (!op->isDone()) throw ConsoleError("scene '" + a[1] + "' did not finish loading");
        if (op->failed()) throw ConsoleError(op->error());
        r.Set("scene", a[1]);
        return r;
    };

    c["prefs"] = [](Console&, const std::vector<std::string>& a) {
        Need(a, 1, "prefs get|set|delete|dump ...");
        Value r = Value::MakeObject();
        const std::string& sub = a[0];
        if (sub == "get") {
            Need(a, 2, "prefs get KEY");
            r.Set("key", a[1]);
            r.Set("type", PrefType(a[1]));
            r.Set("value", PrefValue(a[1]));
        } else if (sub == "set") {
            Need(a, 4, "prefs set KEY int|float|string VALUE");
            const std::string& key = a[1];
            const std::string& type = a[2];
            std::string raw = Join(a, 3);
            try {
                if (type == "int") {
                    size_t used = 0;
                    long long v = std::stoll(raw, &used);
                    // Parsing as long long first lets the 32-bit range be tested before the cast:
                    // 3000000000 parses but is refused here. Comparing used with the length
                    // refuses trailing text such as "12abc".
                    if (used != raw.size() || v < INT32_MIN || v > INT32_MAX) throw ConsoleError("not a 32-bit int: " + raw);
                    PlayerPrefs::SetInt(key, static_cast<int>(v));
                } else if (type == "float") {
                    size_t used = 0;
                    float v = std::stof(raw, &used);
                    if (used != raw.size() || !std::isfinite(v)) throw ConsoleError("not a float: " + raw);
                    PlayerPrefs::SetFloat(key, v);
                } else if (type == "string") {
                    // Text that starts with a quote is parsed, which removes the quotes and
                    // resolves escapes. Anything else is stored as typed, so 5 becomes the string
                    // "5".
                    Value v = raw.size() >= 2 && raw.front() == '"' ? Value::Parse(raw) : Value(raw);
                    PlayerPrefs::SetString(key, v.AsString());
                } else {
                    throw ConsoleError("type must be int, float or string");
                }
            } catch (const std::invalid_argument&) {
                // stoll and stof report bad text through standard exceptions whose messages say
                // little to a user, so they are replaced with ones that show the input.
                throw ConsoleError("not a " + type + ": " + raw);
            } catch (const std::out_of_range&) {
                throw ConsoleError("out of range: " + raw);
            }
        } else if (sub == "delete") {
            Need(a, 2, "prefs delete KEY");
            PlayerPrefs::DeleteKey(a[1]);
        } else if (sub == "dump") {
            Value all = Value::MakeObject();
            for (auto& k : PlayerPrefs::Keys()) {
                Value e = Value::MakeObject();
                e.Set("type", PrefType(k));
                e.Set("value", PrefValue(k));
                all.Set(k, e);
            }
            r.Set("prefs", all);
        } else {
            throw ConsoleError("unknown prefs command '" + sub + "'");
        }
        return r;
    };

    c["find"] = [](Console&, const std::vector<std::string>& a) {
        Need(a, 1, "find PATH | find type TYPE");
        Value r = Value::MakeObject();
        // The second word is required for the type search, so "find type" alone looks for an
        // object whose path is "type".
        if (a[0] == "type" && a.size() >= 2) {
            Value paths = Value::MakeArray();
            for (Scene* s : SceneManager::LoadedScenes())
                for (GameObject* root : s->GetRootGameObjects()) CollectPaths(root, a[1], paths);
            r.Set("paths", paths);
            return r;
        }
        // Joining all words lets a path with spaces be typed without quotes, as in press.
        GameObject* go = Console::FindObject(Join(a, 0));
        r.Set("path", go->Path());
        r.Set("active", go->activeSelf());
        r.Set("activeInHierarchy", go->activeInHierarchy());
        r.Set("tag", go->tag);
        r.Set("layer", go->layer);
        r.Set("position", Vec(go->transform()->position()));
        r.Set("rotation", Vec(go->transform()->eulerAngles()));
        Value comps = Value::MakeArray();
        for (auto& comp : go->Components())
            if (!comp->IsDestroyPending()) comps.Append(comp->TypeName());
        r.Set("components", comps);
        return r;
    };

    c["get"] = [](Console&, const std::vector<std::string>& a) {
        Need(a, 1, "get PATH#Component.field");
        std::string member;
        Component* comp = Console::FindComponent(a[0], &member);
        if (member.empty()) throw ConsoleError("usage: get PATH#Component.field");
        // "field.sub.sub" reads into records and lists.
        std::string head = member.substr(0, member.find('.'));
        Value v;
        // Only the first name is a field of the component; the loop below digs the rest out of the
        // value that was read.
        if (!GetField(*comp, head, v)) throw ConsoleError(comp->TypeName() + " has no field '" + head + "'");
        size_t pos = head.size();
        // pos stands on the dot before the next part. For "items.2.name" the head leaves pos at 5,
        // the first pass takes "2" and moves pos to 7, and the second takes "name" and sets pos to
        // the length, which ends the loop.
        while (pos < member.size()) {
            size_t next = member.find('.', pos + 1);
            std::string part = member.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
            if (v.IsArray()) {
                size_t idx = std::stoul(part);
                if (idx >= v.size()) throw ConsoleError("index " + part + " out of range");
                // The element is copied into a temporary before v is overwritten, because the
                // source may live inside v.
                v = Value(v[idx]);
            } else if (const Value* m = v.Find(part)) {
                v = Value(*m);
            } else {
                throw ConsoleError("no member '" + part + "' in " + member);
            }
            pos = next == std::string::npos ? member.size() : next;
        }
        Value r = Value::MakeObject();
        r.Set("value", v);
        return r;
    };

    c["set"] = [](Console&, const std::vector<std::string>& a) {
        Need(a, 2, "set PATH#Component.field VALUE");
        std::string member;
        Component* comp = Console::FindComponent(a[0], &member);
        if (member.empty()) throw ConsoleError("usage: set PATH#Component.field VALUE");
        try {
            // All remaining words form one value, so unquoted text with spaces can be set. The
            // full member path goes to SetField, which handles any dots itself, unlike get.
            SetField(*comp, member, CheckedValue(Join(a, 1)));
        } catch (const ConsoleError&) {
            throw;
        } catch (const std::exception& e) {
            throw ConsoleError(e.what());
        }
        return Value::MakeObject();
    };

    c["call"] = [](Console&, const std::vector<std::string>& a) {
        Need(a, 1, "call PATH#Component.Operation [ARGS...]");
        std::string member;
        Component* comp = Console::FindComponent(a[0], &member);
        if (member.empty()) throw ConsoleError("usage: call PATH#Component.Operation [ARGS...]");
        std::vector<Value> args;
        // Here each word is its own argument, so text with spaces must be quoted: 1 "a b" makes
        // two arguments.
        for (size_t i = 1; i < a.size(); ++i) args.push_back(CheckedValue(a[i]));
        Value r = Value::MakeObject();
        try {
            r.Set("result", CallOperation(*comp, member, args));
        } catch (const std::exception& e) {
            throw ConsoleError(e.what());
        }
        return r;
    };

    c["press"] = [](Console&, const std::vector<std::string>& a) {
        Need(a, 1, "press PATH");
        GameObject* go = Console::FindObject(Join(a, 0));
        if (!go->activeInHierarchy()) throw ConsoleError("'" + go->Path() + "' is inactive");
        IPressable* p = go->GetComponent<IPressable>();
        if (!p) throw ConsoleError("'" + go->Path() + "' has nothing to press");
        std::string why;
        // Press can explain a refusal through why; the general message is used only when it left
        // that empty.
        if (!p->Press(why)) throw ConsoleError(why.empty() ? "'" + go->Path() + "' cannot be pressed" : why);
        return Value::MakeObject();
    };

    c["input"] = [](Console&, const std::vector<std::string>& a) {
        Need(a, 1, "input joystick X Y | input look DX DY | input key NAME down|up | input wheel DY [X Y]");
        if (a[0] == "joystick") {
            Need(a, 3, "input joystick X Y");
            // Beyond ±1 is full tilt, as a real stick gives.
            const double x = Number(a[1], -kMaxConsoleNumber, kMaxConsoleNumber, "joystick X");
            const double y = Number(a[2], -kMaxConsoleNumber, kMaxConsoleNumber, "joystick Y");
            // Number has already refused NaN, which clamp would let through. An input of 3 becomes
            // 1.
            Input::SetJoystick(
                {static_cast<float>(std::clamp(x, -1.0, 1.0)), static_cast<float>(std::clamp(y, -1.0, 1.0))});
        } else if (a[0] == "look") {
            Need(a, 3, "input look DX DY");
            const double lim = Input::kMaxLookDelta;
            // Unlike the joystick, a look delta outside the limit is an error and is not clamped.
            Input::AddLook({static_cast<float>(Number(a[1], -lim, lim, "look DX")),
                            static_cast<float>(Number(a[2], -lim, lim, "look DY"))});
        } else if (a[0] == "key") {
            Need(a, 3, "input key NAME down|up");
            if (a[2] != "down" && a[2] != "up") throw ConsoleError("input key NAME down|up");
            Input::SetKey(a[1], a[2] == "down");
        } else if (a[0] == "wheel") {
            // Notches of the mouse wheel, optionally with the pointer moved first.
            Need(a, 2, "input wheel DY [X Y]");
            if (a.size() >= 4) Input::SetMousePosition({std::stof(a[2]), std::stof(a[3])});
            Input::AddScroll({0, std::stof(a[1])});
        } else {
            throw ConsoleError("unknown input '" + a[0] + "'");
        }
        return Value::MakeObject();
    };

    c["app"] = [](Console& con, const std::vector<std::string>& a) {
        Need(a, 1, "app pause true|false | app focus true|false | app quit");
        if (a[0] == "pause") {
            Need(a, 2, "app pause true|false");
            con.runtime().SetApplicationPaused(ParseBool(a[1]));
        } else if (a[0] == "focus") {
            Need(a, 2, "app focus true|false");
            con.runtime().SetApplicationFocused(ParseBool(a[1]));
        } else if (a[0] == "quit") {
            con.runtime().Quit();
            // The runtime and the console are told separately, because RunScript's loop watches
            // the console's own quit_ flag.
            con.RequestQuit();
        } else {
            throw ConsoleError("unknown app command '" + a[0] + "'");
        }
        return Value::MakeObject();
    };
}
}  // namespace

void Console::Register(const std::string& command, Handler handler) {
    RegisterBuiltins();
    // The built-ins are registered first, so a handler given here under a built-in name replaces
    // it and stays in place. The table is shared, so the change reaches existing consoles as well.
    Commands()[command] = std::move(handler);
}

Console::Console(Runtime& runtime, std::ostream& out, float dt) : runtime_(runtime), out_(out), dt_(dt) {
    RegisterBuiltins();
    // The sink captures this, so the destructor must remove it, or a later log call would reach a
    // dead console. A message logged while a handler runs is written before that command's reply.
    sink_ = Debug::AddSink([this](LogLevel level, const std::string& text) {
        Value v = Value::MakeObject();
        v.Set("log", level == LogLevel::Error ? "error" : "info");
        v.Set("text", text);
        Write(v);
    });
}

Console::~Console() { Debug::RemoveSink(sink_); }

// Flushing each time lets a program reading the output through a pipe see a reply before it sends
// the next command.
void Console::Write(const Value& v) { out_ << v.Dump() << '\n' << std::flush; }

// Splits at whitespace, except inside quotes or brackets, so "set A#B.c [1, 2]" gives three words.
// Quotes stay part of the word for ParseValue to read, and an unclosed quote or bracket takes the
// rest of the line.
std::vector<std::string> Console::Tokenize(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= n) break;
        size_t start = i;
        int depth = 0;
        bool inString = false;
        while (i < n) {
            char ch = line[i];
            if (inString) {
                // Together with the increment at the end of the loop this steps over the escaped
                // character, so an escaped quote does not end the string.
                if (ch == '\\') ++i;
                else if (ch == '"') inString = false;
            } else if (ch == '"') {
                inString = true;
            } else if (ch == '[' || ch == '{') {
                ++depth;
            } else if (ch == ']' || ch == '}') {
                // A stray closing bracket makes depth negative; the test below uses <= 0 so that
                // words still split after it.
                --depth;
            } else if (depth <= 0 && std::isspace(static_cast<unsigned char>(ch))) {
                break;
            }
            ++i;
        }
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Words that do not parse become plain strings, so names need no quotes. A word that does parse
// keeps its parsed type, so the text 5 must be quoted to stay a string.
Value Console::ParseValue(const std::string& word) {
    try {
        return Value::Parse(word);
    } catch (...) {
        return Value(word);
    }
}

// When several loaded scenes hold the same path, the first in LoadedScenes order wins. It throws
// instead of returning null, so callers use the result unchecked.
GameObject* Console::FindObject(const std::string& path) {
    for (Scene* s : SceneManager::LoadedScenes())
        if (GameObject* g = s->FindPath(path)) return g;
    throw ConsoleError("no object at '" + path + "'");
}

Component* Console::FindComponent(const std::string& spec, std::string* member) {
    size_t hash = spec.find('#');
    if (hash == std::string::npos) throw ConsoleError("expected PATH#Component, got '" + spec + "'");
    GameObject* go = FindObject(spec.substr(0, hash));
    std::string rest = spec.substr(hash + 1);
    std::string type = rest;
    // Only the first dot splits: "Cube#Transform.position.x" gives the type "Transform" and the
    // member "position.x". Without a dot the member is left empty, which get, set and call report
    // as a usage error.
    if (size_t dot = rest.find('.'); dot != std::string::npos) {
        type = rest.substr(0, dot);
        if (member) *member = rest.substr(dot + 1);
    } else if (member) {
        member->clear();
    }
    // Transform is taken from the object's own accessor and not looked up by type name like the
    // others.
    Component* c = type == "Transform" ? go->transform() : go->GetComponentByTypeName(type);
    if (!c) throw ConsoleError("'" + go->Path() + "' has no component '" + type + "'");
    return c;
}

bool Console::RunLine(const std::string& rawLine) {
    std::string line = rawLine;
    // '#' starts a comment, but not inside a word like PATH#Component.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            line.resize(i);
            break;
        }
    auto words = Tokenize(line);
    // Blank and comment-only lines count as success and write no reply, so a sender must not wait
    // for one.
    if (words.empty()) return true;
    std::string cmd = words[0];
    words.erase(words.begin());
    auto& cmds = Commands();
    Value reply;
    bool ok = true;
    auto it = cmds.find(cmd);
    if (it == cmds.end()) {
        ok = false;
        reply = Value::MakeObject();
        reply.Set("ok", false);
        reply.Set("error", "unknown command '" + cmd + "'");
    } else {
        try {
            Value fields = it->second(*this, words);
            reply = Value::MakeObject();
            reply.Set("ok", true);
            if (fields.IsObject())
                for (auto& [k, v] : fields.AsObject()) reply.Set(k, v);
        } catch (const std::exception& e) {
            ok = false;
            reply = Value::MakeObject();
            reply.Set("ok", false);
            reply.Set("error", e.what());
        }
    }
    // The flag is not cleared by later successes, so one failed line decides the result of
    // RunScript.
    if (!ok) failed_ = true;
    Write(reply);
    return ok;
}

int Console::RunScript(std::istream& in) {
    std::string line;
    // A failed line does not stop the script. quit_ is tested before reading, so lines after a
    // quit are left unread.
    while (!quit_ && std::getline(in, line)) {
        // Scripts saved with Windows line endings keep a carriage return after getline, which is
        // dropped here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        RunLine(line);
    }
    return failed_ ? 1 : 0;
}

}  // namespace engine
