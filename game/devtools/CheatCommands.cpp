// The cheat panel's back end in the developer console: teleport, story, spawn and fps.
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/LoadScene.h"
#include "game/devtools/AutoPlayer.h"
#include "game/devtools/CheatList.h"
#include "game/devtools/CheatPanel.h"

namespace Assets::Scripts::DevTools {

namespace {

using engine::ConsoleError;
using engine::Value;

std::string ActiveName() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : std::string();
}

Value List(const std::vector<std::string>& names) {
    Value a = Value::MakeArray();
    for (const auto& n : names) a.Append(n);
    return a;
}

Value Vec(const engine::Vector3& v) {
    Value a = Value::MakeArray();
    a.Append(v.x);
    a.Append(v.y);
    a.Append(v.z);
    return a;
}

// teleport            -> the places listed for the active scene
// teleport PLACE      -> the player stands next to it
Value TeleportCommand(engine::Console&, const std::vector<std::string>& args) {
    Value r = Value::MakeObject();
    if (args.empty()) {
        r.Set("places", List(CheatList::In(CheatList::Load()->places, ActiveName())));
        return r;
    }
    std::string why;
    engine::Vector3 at;
    if (!Cheats::Teleport(args[0], &why, &at)) throw ConsoleError(why);
    r.Set("place", args[0]);
    r.Set("position", Vec(at));
    return r;
}

// spawn               -> the items listed for the active scene
// spawn ITEM          -> the item lies at the player's drop point
Value SpawnCommand(engine::Console&, const std::vector<std::string>& args) {
    Value r = Value::MakeObject();
    if (args.empty()) {
        r.Set("items", List(CheatList::In(CheatList::Load()->items, ActiveName())));
        return r;
    }
    std::string why;
    engine::Vector3 at;
    if (!Cheats::Spawn(args[0], &why, &at)) throw ConsoleError(why);
    r.Set("item", args[0]);
    r.Set("position", Vec(at));
    return r;
}

// story               -> the listed story steps
// story STEP [MODE]   -> from the main menu the bot plays a new game up to that step
Value StoryCommand(engine::Console& c, const std::vector<std::string>& args) {
    Value r = Value::MakeObject();
    if (args.empty()) {
        Value a = Value::MakeArray();
        for (int s : CheatList::Load()->storySteps) a.Append(s);
        r.Set("steps", a);
        return r;
    }
    int step = 0;
    try {
        step = std::stoi(args[0]);
    } catch (const std::exception&) {
        throw ConsoleError("story needs a step number, not '" + args[0] + "'");
    }
    AutoPlayer::Options o;
    o.until = step;
    o.saveAtUntil = false;
    o.dt = c.dt();
    o.story = false;
    if (args.size() > 1 && (o.mode = AutoPlayer::ParseMode(args[1])) < 0) throw ConsoleError("no game mode " + args[1]);
    if (ActiveName() != "MainMenu") {
        // Back to the menu the way the game goes there, then a new game.
        if (LoadScene* loader = LoadScene::Instance())
            loader->Load("MainMenu");
        else
            c.runtime().scenes().LoadNow("MainMenu");
        for (int i = 0; i < 3000 && ActiveName() != "MainMenu"; ++i) c.runtime().Step(c.dt());
    }
    AutoPlayer bot(c.runtime(), o);
    if (bot.Run() != 0) throw ConsoleError(bot.summary().failure.empty() ? "the bot stopped" : bot.summary().failure);
    r.Set("step", step);
    r.Set("scene", ActiveName());
    r.Set("frame", static_cast<int64_t>(engine::Time::frameCount));
    r.Set("time", engine::Time::timeAsDouble);
    return r;
}

// fps on|off          -> the frame-rate display
Value FpsCommand(engine::Console&, const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
        // The display lives on the panel's canvas: a run without the panel gets one, closed.
        if (args[0] == "on") CheatPanel::Install();
        CheatPanel::SetFpsShown(args[0] == "on");
    } else if (!args.empty()) {
        throw ConsoleError("fps takes on or off");
    }
    Value r = Value::MakeObject();
    r.Set("shown", CheatPanel::FpsShown());
    r.Set("fps", CheatPanel::FramesPerSecond());
    return r;
}

const bool registered = [] {
    engine::Console::Register("teleport", TeleportCommand);
    engine::Console::Register("spawn", SpawnCommand);
    engine::Console::Register("story", StoryCommand);
    engine::Console::Register("fps", FpsCommand);
    return true;
}();

}  // namespace

}  // namespace Assets::Scripts::DevTools
