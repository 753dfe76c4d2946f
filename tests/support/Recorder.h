/*
 * Turns the engine's lifecycle calls into text lines such as "Awake Door", appended to one list
 * for the whole process. Tests search that list to check which hooks ran and in what order. Lines
 * stay until cleared, so a test that needs a clean list has to clear it first.
 */
#pragma once
// A component that records every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace wmtest {

struct Journal {
    // A static inside an inline function is a single object across all source files that include
    // this header.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> l;
        return l;
    }
    static void Add(const std::string& s) { Lines().push_back(s); }
    static void Clear() { Lines().clear(); }
    // Lines that start with prefix, in order.
    static std::vector<std::string> With(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& l : Lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    // Matches the whole line and gives its first position, or -1. Comparing two positions shows
    // which hook came first.
    static int IndexOf(const std::string& s) {
        auto& l = Lines();
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i] == s) return static_cast<int>(i);
        return -1;
    }
};

class Recorder : public engine::Component {
public:
    std::string label;
    // Silences only the three per-frame hooks; the others are still logged.
    bool logUpdates = true;
    bool throwInUpdate = false;
    void Describe(engine::Fields& f) override {
        f.Field("label", label);
        f.Field("logUpdates", logUpdates);
        f.Field("throwInUpdate", throwInUpdate);
    }
    std::string L() const { return label.empty() ? gameObject()->name : label; }
    void Awake() override { Journal::Add("Awake " + L()); }
    void OnEnable() override { Journal::Add("OnEnable " + L()); }
    void Start() override { Journal::Add("Start " + L()); }
    void Update() override {
        // Thrown before the journal is touched, so a failing Update leaves no line.
        if (throwInUpdate) throw std::runtime_error("boom");
        if (logUpdates) Journal::Add("Update " + L());
    }
    void FixedUpdate() override {
        if (logUpdates) Journal::Add("FixedUpdate " + L());
    }
    void LateUpdate() override {
        if (logUpdates) Journal::Add("LateUpdate " + L());
    }
    void OnDisable() override { Journal::Add("OnDisable " + L()); }
    void OnDestroy() override { Journal::Add("OnDestroy " + L()); }
};

}  // namespace wmtest
