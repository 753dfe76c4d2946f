#pragma once
#include <string>
#include <vector>

namespace Assets::Scripts::DevTools {

// One step of the reference walkthrough: what to do where, with which item.
struct WalkStep {
    int number = 0;  // 1-based, as people count them
    std::string scene;
    std::string action;  // changeScene, wait, use, take, drop, enter, goto
    std::string object;
    std::string item;  // the item to hold for a use (or a take that needs a tool)
    std::string code;  // the answer of a code lock
    std::string to;    // the scene a changeScene leads to
    std::string note;
    int quest = 0;
};

// The steps of content/design/walkthrough.json, in order.
class Walkthrough {
public:
    // False with the reason when the file is missing or a step lacks its scene, action or object.
    bool Load(std::string* why);
    bool Parse(const std::string& text, std::string* why);
    const std::vector<WalkStep>& steps() const { return steps_; }
    // The cutscene component class a cutscene id names ("cs_intro" -> "IntroCutScene"); empty when unknown.
    std::string CutsceneComponent(const std::string& id) const;

private:
    std::vector<WalkStep> steps_;
    std::vector<std::pair<std::string, std::string>> cutscenes_;
};

}  // namespace Assets::Scripts::DevTools
