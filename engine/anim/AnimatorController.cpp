/*
 * Turns the JSON text of an animation state machine into a checked AnimatorController in which
 * names have become indices. Parse reads parameters, then states, then transitions, because each
 * section looks up names in the ones before it. The first problem ends the parse with a null
 * result and one message, so in a controller that is returned a stored index is either in range or
 * a deliberate -1. AnimatorControllers hands the results out through one shared cache, so users of
 * the same name share one const object.
 */
#include "engine/anim/NamedAssetCache.h"
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <map>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Content.h"
#include "engine/core/Log.h"

namespace engine {

// Reads the text as unsigned bytes, so non-ASCII characters hash the same whether plain char is
// signed or not. The 32-bit multiply is meant to wrap, and the result can be negative as an int.
int StringToHash(std::string_view s) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// The whole list is tried for an exact name first, so a state whose own name contains the layer
// prefix wins over the path reading. For "Base Layer.Idle" the prefix is 10 characters, the dot
// sits at index 10, and the search runs again for "Idle". The size test keeps that index in range
// and demands some text after the dot.
int AnimatorController::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    // A full path ("Base Layer.Idle") names the same state.
    if (n.size() > layerName.size() + 1 && n.substr(0, layerName.size()) == layerName && n[layerName.size()] == '.')
        return FindState(n.substr(layerName.size() + 1));
    return -1;
}

// Returns the first match or -1. Parse refuses repeated names, so a parsed controller has at most
// one.
int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// Checks single JSON values for Parse. The readers return false on failure so that calls can be
// chained with ||, and an optional null leaves out untouched, which is how the defaults in the
// structs survive.
struct Reader {
    std::string error;
    bool Fail(std::string e) {
        // Keeps the first message, which names the cause; a later Fail does not replace it.
        if (error.empty()) error = std::move(e);
        return false;
    }
    // Refuses NaN and infinity as well as non-numbers. min is inclusive, and its huge negative
    // default stands for no limit, so the message names a bound only when the caller gave a real
    // one.
    bool Number(const Value& v, const std::string& what, float& out, float min = -1e30f) {
        if (v.IsNull()) return true;
        if (!v.IsNumber() || !std::isfinite(v.AsFloat()) || v.AsFloat() < min)
            return Fail(what + " must be a number" + (min > -1e29f ? " of " + std::to_string(static_cast<int>(min)) + " or more" : ""));
        out = v.AsFloat();
        return true;
    }
    bool Bool(const Value& v, const std::string& what, bool& out) {
        if (v.IsNull()) return true;
        if (!v.IsBool()) return Fail(what + " must be true or false");
        out = v.AsBool();
        return true;
    }
    // required only decides whether null is accepted. An empty string is refused either way, so a
    // caller can take an empty out to mean the key was not given.
    bool String(const Value& v, const std::string& what, std::string& out, bool required) {
        if (v.IsNull() && !required) return true;
        if (!v.IsString() || v.AsString().empty()) return Fail(what + " must be a non-empty string");
        out = v.AsString();
        return true;
    }
};

const char* TypeText(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    // Reached only for a value outside the enum.
    return "";
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& name, const std::string& label,
                                                              std::string_view text, std::string& error,
                                                              ClipLoader loadClip) {
    Value v;
    // Value::Parse throws on bad syntax; catching it here gives callers one way to see failure, a
    // null result with error set.
    try {
        v = Value::Parse(text);
    } catch (const std::exception& e) {
        error = label + ": not valid JSON: " + e.what();
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    Reader r;
    // Builds the final message from r.error, so Fail has to run first. The returns below write
    // "r.Fail(...), done()" because the comma operator evaluates left to right and yields done()'s
    // null.
    auto done = [&]() -> std::shared_ptr<AnimatorController> {
        error = label + ": " + r.error;
        return nullptr;
    };
    if (!v.IsObject()) {
        r.Fail("a controller must be a JSON object");
        return done();
    }
    // Read before the states, since FindState and fullPathHash both use the layer name.
    if (!r.String(v["layer"], "\"layer\"", c->layerName, false)) return done();

    const Value& params = v["parameters"];
    if (!params.IsNull() && !params.IsArray()) return r.Fail("\"parameters\" must be an array"), done();
    // The IsArray test makes an absent list run zero times.
    for (size_t i = 0; params.IsArray() && i < params.size(); ++i) {
        const Value& p = params[i];
        const std::string where = "parameter " + std::to_string(i);
        AnimatorParameter ap;
        std::string type;
        if (!p.IsObject()) return r.Fail(where + " must be an object"), done();
        if (!r.String(p["name"], where + " \"name\"", ap.name, true) ||
            !r.String(p["type"], where + " \"type\"", type, true))
            return done();
        if (type == "float") ap.type = AnimatorParameterType::Float;
        else if (type == "int") ap.type = AnimatorParameterType::Int;
        else if (type == "bool") ap.type = AnimatorParameterType::Bool;
        else if (type == "trigger") ap.type = AnimatorParameterType::Trigger;
        else return r.Fail(where + " ('" + ap.name + "'): unknown type '" + type + "' (bool, trigger, float, int)"), done();
        // Checked before the push_back below, so the parameter cannot find itself.
        if (c->FindParameter(ap.name) >= 0) return r.Fail("parameter '" + ap.name + "' is declared twice"), done();
        // Each type fills only its own default field. A trigger reads none, so a "default" written
        // for one is ignored.
        const Value& d = p["default"];
        if (ap.type == AnimatorParameterType::Float) {
            if (!r.Number(d, "parameter '" + ap.name + "' default", ap.defaultFloat)) return done();
        } else if (ap.type == AnimatorParameterType::Int) {
            float f = 0;
            if (!r.Number(d, "parameter '" + ap.name + "' default", f)) return done();
            // Converting a float that does not fit an int is undefined, so the limit comes before
            // the cast. The cast then drops any fraction: 2.9 becomes 2.
            if (std::fabs(f) > 2e9f) return r.Fail("parameter '" + ap.name + "' default is out of range"), done();
            ap.defaultInt = static_cast<int>(f);
        } else if (ap.type == AnimatorParameterType::Bool) {
            if (!r.Bool(d, "parameter '" + ap.name + "' default", ap.defaultBool)) return done();
        }
        c->parameters.push_back(std::move(ap));
    }

    const Value& states = v["states"];
    if (!states.IsArray() || states.size() == 0) return r.Fail("\"states\" must be a non-empty array"), done();
    for (size_t i = 0; i < states.size(); ++i) {
        const Value& s = states[i];
        const std::string where = "state " + std::to_string(i);
        if (!s.IsObject()) return r.Fail(where + " must be an object"), done();
        AnimatorState st;
        if (!r.String(s["name"], where + " \"name\"", st.name, true)) return done();
        const std::string sw = "state '" + st.name + "'";
        // FindState also accepts full paths, so with "Idle" already declared, a state called "Base
        // Layer.Idle" is refused too.
        if (c->FindState(st.name) >= 0) return r.Fail(sw + " is declared twice"), done();
        if (!r.String(s["clip"], sw + " \"clip\"", st.clipName, false) ||
            !r.Number(s["speed"], sw + " \"speed\"", st.speed))
            return done();
        // A state without a clip is allowed and keeps a null clip.
        if (!st.clipName.empty()) {
            st.clip = loadClip ? loadClip(st.clipName) : AnimationClips::Get(st.clipName);
            if (!st.clip) return r.Fail(sw + ": clip '" + st.clipName + "' could not be loaded"), done();
            // The clip's wrap mode is only the starting value. The "loop" key read next overrides
            // it, so a looping clip can be played once with "loop": false.
            st.loop = st.clip->wrap == ClipWrap::Loop;
        }
        if (!r.Bool(s["loop"], sw + " \"loop\"", st.loop)) return done();
        std::string sp;
        if (!r.String(s["speedParameter"], sw + " \"speedParameter\"", sp, false)) return done();
        if (!sp.empty()) {
            st.speedParameter = c->FindParameter(sp);
            // The sign test must come first, as it keeps -1 from being used as an index.
            if (st.speedParameter < 0 || c->parameters[st.speedParameter].type != AnimatorParameterType::Float)
                return r.Fail(sw + ": speed parameter '" + sp + "' is not a float parameter"), done();
        }
        st.nameHash = StringToHash(st.name);
        st.fullPathHash = StringToHash(c->layerName + "." + st.name);
        c->states.push_back(std::move(st));
    }
    std::string def;
    if (!r.String(v["defaultState"], "\"defaultState\"", def, false)) return done();
    if (!def.empty()) {
        // Without a "defaultState" the index stays 0, the first state, which exists because an
        // empty list was refused above.
        c->defaultState = c->FindState(def);
        if (c->defaultState < 0) return r.Fail("default state '" + def + "' is not a state"), done();
    }

    const Value& trans = v["transitions"];
    if (!trans.IsNull() && !trans.IsArray()) return r.Fail("\"transitions\" must be an array"), done();
    for (size_t i = 0; trans.IsArray() && i < trans.size(); ++i) {
        const Value& t = trans[i];
        const std::string where = "transition " + std::to_string(i);
        if (!t.IsObject()) return r.Fail(where + " must be an object"), done();
        AnimatorTransition at;
        std::string from, to;
        if (!r.String(t["from"], where + " \"from\"", from, true) || !r.String(t["to"], where + " \"to\"", to, true))
            return done();
        const std::string tw = "transition " + from + " -> " + to;
        // "*" gives -1, the same value FindState returns for an unknown name, so the check below
        // has to look at the text as well.
        at.from = from == "*" ? -1 : c->FindState(from);
        at.to = c->FindState(to);
        if (from != "*" && at.from < 0) return r.Fail(tw + ": '" + from + "' is not a state"), done();
        if (at.to < 0) return r.Fail(tw + ": '" + to + "' is not a state"), done();
        // The key's presence is what sets hasExitTime, so an exit time of 0 still counts as one.
        if (const Value& et = t["exitTime"]; !et.IsNull()) {
            if (!r.Number(et, tw + " \"exitTime\"", at.exitTime, 0)) return done();
            at.hasExitTime = true;
        }
        if (!r.Number(t["duration"], tw + " \"duration\"", at.duration, 0) ||
            !r.Number(t["offset"], tw + " \"offset\"", at.offset, 0) ||
            !r.Bool(t["canTransitionToSelf"], tw + " \"canTransitionToSelf\"", at.canTransitionToSelf))
            return done();
        const Value& conds = t["conditions"];
        if (!conds.IsNull() && !conds.IsArray()) return r.Fail(tw + ": \"conditions\" must be an array"), done();
        for (size_t k = 0; conds.IsArray() && k < conds.size(); ++k) {
            const Value& cv = conds[k];
            const std::string cw = tw + " condition " + std::to_string(k);
            if (!cv.IsObject()) return r.Fail(cw + " must be an object"), done();
            // "if" is the mode when none is given. That suits bools and triggers; a float or int
            // condition must name its mode or it fails the check below.
            std::string pname, mode = "if";
            if (!r.String(cv["parameter"], cw + " \"parameter\"", pname, true) ||
                !r.String(cv["mode"], cw + " \"mode\"", mode, false))
                return done();
            AnimatorCondition ac;
            ac.parameter = c->FindParameter(pname);
            if (ac.parameter < 0) return r.Fail(cw + ": parameter '" + pname + "' is not declared"), done();
            if (mode == "if") ac.mode = AnimatorConditionMode::If;
            else if (mode == "ifNot") ac.mode = AnimatorConditionMode::IfNot;
            else if (mode == "greater") ac.mode = AnimatorConditionMode::Greater;
            else if (mode == "less") ac.mode = AnimatorConditionMode::Less;
            else if (mode == "equals") ac.mode = AnimatorConditionMode::Equals;
            else if (mode == "notEqual") ac.mode = AnimatorConditionMode::NotEqual;
            else return r.Fail(cw + ": unknown mode '" + mode + "' (if, ifNot, greater, less, equals, notEqual)"), done();
            const auto type = c->parameters[ac.parameter].type;
            const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            const bool flagMode = ac.mode == AnimatorConditionMode::If || ac.mode == AnimatorConditionMode::IfNot;
            const bool eqMode = ac.mode == AnimatorConditionMode::Equals || ac.mode == AnimatorConditionMode::NotEqual;
            // Bools take if and ifNot, triggers only if, ints the four comparisons, and floats
            // just greater and less. So "equals" passes for an int and is refused for a float.
            if (flag != flagMode || (type == AnimatorParameterType::Float && eqMode) ||
                (type == AnimatorParameterType::Trigger && ac.mode == AnimatorConditionMode::IfNot))
                return r.Fail(cw + ": mode '" + mode + "' does not apply to " + TypeText(type) + " parameter '" + pname + "'"), done();
            if (!flag) {
                // Needed because Number accepts null and would leave the threshold at 0 without a
                // word.
                if (!cv.Has("value")) return r.Fail(cw + ": \"value\" is missing"), done();
                if (!r.Number(cv["value"], cw + " \"value\"", ac.threshold)) return done();
            }
            at.conditions.push_back(ac);
        }
        if (at.conditions.empty() && !at.hasExitTime)
            return r.Fail(tw + ": needs conditions or an exit time (it would fire every frame)"), done();
        // Taken before the push_back, so it is the position this transition is about to get. The
        // lists keep file order.
        const int index = static_cast<int>(c->transitions.size());
        if (at.from < 0) c->anyStateTransitions.push_back(index);
        else c->states[at.from].transitions.push_back(index);
        c->transitions.push_back(std::move(at));
    }
    return c;
}

namespace {
// A function-local static is built on first use, so it does not depend on the order in which
// globals are set up. Failed loads are cached as null too and are not tried again until Clear.
NamedAssetCache<AnimatorController>& Cache() {
    static NamedAssetCache<AnimatorController> cache("animators", "animator controller");
    return cache;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorControllers::Get(const std::string& name) { return Cache().Get(name); }

// Controllers already handed out live on through their shared_ptr. The next Get reads the file
// again, including names that failed before.
void AnimatorControllers::ClearCache() { Cache().Clear(); }

}  // namespace engine
