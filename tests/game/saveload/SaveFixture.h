#pragma once
// A runtime with the save driver running in its persistent scene, and helpers
// to enter play scenes made of SaveProbe objects.
#include <filesystem>
#include <memory>
#include <string>

#include "SaveProbe.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/saveload/JsonManager.h"
#include "game/saveload/SaveLoadGameHandle.h"
#include "support/Harness.h"

namespace wmtest {

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::Scripts::JsonManager::Instance().Reset();
        SaveProbe::loadOrder.clear();
        h = std::make_unique<Harness>();
    }
    void TearDown() override {
        h.reset();
        Assets::Scripts::JsonManager::Instance().Reset();
    }

    // Ends this run and starts a new one on the same home folder, as a restart does.
    void Restart() {
        std::string home = h->home();
        h.reset();
        Assets::Scripts::JsonManager::Instance().Reset();
        SaveProbe::loadOrder.clear();
        h = std::make_unique<Harness>(true, home);
    }

    // The driver from the first scene, started, with the file read finished.
    Assets::Scripts::SaveLoadGameHandle* StartDriver() {
        h->LoadSceneText("Startup", R"({"objects": [
            {"name": "SaveSystem", "components": [{"type": "SaveLoadGameHandle"}]}]})");
        h->Step(1);
        Assets::Scripts::JsonManager::Instance().CompletePendingRead();
        h->Step(1);
        return Assets::Scripts::SaveLoadGameHandle::Instance();
    }

    // Enters a scene whose root objects are given as JSON object texts.
    engine::Scene* Enter(const std::string& scene, const std::string& objects) {
        return h->LoadSceneText(scene, "{\"objects\": [" + objects + "]}");
    }

    static SaveProbe* Probe(const std::string& path) {
        engine::GameObject* g = Harness::Find(path);
        return g ? g->GetComponent<SaveProbe>() : nullptr;
    }

    std::string SaveFolder() const { return h->dataDir() + "/Wraithmoor/Data/SavedGame/"; }
    std::string SavePath() const { return SaveFolder() + "Gamedata.json"; }
    // What the file holds once the saves made so far are written.
    std::string ReadSave() const {
        Assets::Scripts::JsonManager::Instance().WaitForWrites();
        std::string text;
        engine::ReadTextFile(SavePath(), text);
        return text;
    }
    static void SetContinue(bool on) {
        engine::PlayerPrefs::SetInt(Assets::Scripts::PlayerPrefsKey::IsLoadSaveToContinuesGame, on ? 1 : 0);
    }

    std::unique_ptr<Harness> h;
};

// A root object with one probe saving under key.
inline std::string ProbeObject(const std::string& name, const std::string& key, const std::string& extra = "",
                               bool active = true, const std::string& children = "") {
    std::string fields = "\"key\": \"" + key + "\"" + (extra.empty() ? "" : ", " + extra);
    return "{\"name\": \"" + name + "\", \"active\": " + (active ? "true" : "false") +
           ", \"components\": [{\"type\": \"SaveProbe\", \"fields\": {" + fields + "}}]" +
           (children.empty() ? "" : ", \"children\": [" + children + "]") + "}";
}

}  // namespace wmtest
