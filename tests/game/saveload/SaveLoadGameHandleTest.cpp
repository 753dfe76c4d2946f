/*
 * Runs the save driver and the JSON store end to end: from objects in a scene, through the
 * background writer, to the file, and back into objects after a restart. SaveGame returns before
 * the file is necessarily written, so tests read it through ReadSave, which waits for the writer.
 * Results of background work reach the main thread when a frame is stepped or when a test waits
 * for them. Loading happens while a scene is being entered, so the continue flag and the stored
 * file name must be set beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <thread>

#include "SaveFixture.h"
#include "engine/core/Value.h"
#include "game/core/Prefs.h"

namespace fs = std::filesystem;
using Assets::Scripts::JsonManager;
using Assets::Scripts::SaveRecord;

namespace wmtest {
namespace {

// Saved as its number, so Prone appears as 2 in the expected text and the order of the values is
// part of the save format.
enum class Posture { Stand = 0, Crouch = 1, Prone = 2 };

TEST_F(SaveFixture, WritesTheFileInTheExactLayout) {
    auto* handle = StartDriver();
    ASSERT_NE(handle, nullptr);
    Enter("GamePlay", ProbeObject("Door", "Door1") + "," + ProbeObject("Empty", "Empty"));
    SaveRecord& r = Probe("Door")->toSave;
    // Covers the formatting rules: 0.1f is written as 0.1 and not with the digits of its double
    // value, 1.0f keeps its decimal point, 250000 microseconds become ".25", and 120 minutes
    // become "+02:00". SetStringOrNull turns an empty string into null.
    r.Set("isDoorOpen", true)
        .Set("doorStatus", Posture::Prone)
        .Set("ratio", 0.1f)
        .Set("whole", 1.0f)
        .Set("position", engine::Vector3{1.5f, 0.1f, -2.f})
        .Set("when", engine::DateTime{2024, 5, 1, 13, 45, 12, 250000, true, 120})
        .SetStringOrNull("placedItem", "")
        .Set("itemName", "Key")
        .Set("names", std::vector<std::string>{"a", "b"})
        .Set("numbers", std::vector<int>{1, 2});

    handle->SaveGame();

    const char* expected = R"({
  "GamePlay": {
    "Door1": {
      "isDoorOpen": true,
      "doorStatus": 2,
      "ratio": 0.1,
      "whole": 1.0,
      "position": {
        "x": 1.5,
        "y": 0.1,
        "z": -2.0
      },
      "when": "2024-05-01T13:45:12.25+02:00",
      "placedItem": null,
      "itemName": "Key",
      "names": [
        "a",
        "b"
      ],
      "numbers": [
        1,
        2
      ]
    },
    "Empty": {}
  }
})";
    EXPECT_EQ(ReadSave(), expected);
    EXPECT_EQ(Assets::Scripts::Prefs::GetSaveGameName(), "Gamedata.json");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HasSaveGame"), 1);
    // No file was there to read at startup, so it is the finished write that turns this flag on.
    EXPECT_TRUE(handle->IsLoadGameDataSucess);
    // The document in memory is what the file holds.
    EXPECT_EQ(JsonManager::Instance().GetCurrentData().Dump(2), expected);
    // Nothing is left beside the file.
    for (auto& e : fs::directory_iterator(SaveFolder()))
        EXPECT_NE(e.path().filename().string().rfind("Gamedata.json.tmp", 0), 0u) << e.path();
    // The backup exists only while a save is replacing the file; one left here would be taken for
    // an interrupted save at the next start.
    EXPECT_FALSE(fs::exists(SavePath() + ".bak"));
}

TEST_F(SaveFixture, TheFileHoldsEverySceneSavedInThisRunOnly) {
    auto* handle = StartDriver();
    Enter("GamePlay", ProbeObject("A", "A"));
    handle->SaveGame();
    Enter("DARKFLOORS", ProbeObject("B", "B"));
    handle->SaveGame();
    engine::Value doc = engine::Value::Parse(ReadSave());
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc.AsObject()[0].first, "GamePlay");
    EXPECT_EQ(doc.AsObject()[1].first, "DARKFLOORS");
    EXPECT_TRUE(doc["GamePlay"].Has("A"));

    Restart();
    handle = StartDriver();
    EXPECT_TRUE(handle->IsLoadGameDataSucess);  // the old file was read
    Enter("DARKFLOORS", ProbeObject("B", "B"));
    handle->SaveGame();
    doc = engine::Value::Parse(ReadSave());
    // The document read at startup is not merged into the next save. GamePlay was in the old file
    // but was not saved in this run, so it is gone.
    ASSERT_EQ(doc.size(), 1u);
    EXPECT_TRUE(doc.Has("DARKFLOORS"));
}

TEST_F(SaveFixture, SavingAgainReplacesTheScenesRecords) {
    auto* handle = StartDriver();
    Enter("GamePlay", ProbeObject("A", "A") + "," + ProbeObject("B", "B"));
    handle->SaveGame();
    // Same scene name with A missing: its section must be rebuilt from the objects present now,
    // not merged with the earlier records.
    Enter("GamePlay", ProbeObject("B", "B"));
    handle->SaveGame();
    engine::Value doc = engine::Value::Parse(ReadSave());
    EXPECT_FALSE(doc["GamePlay"].Has("A"));
    EXPECT_TRUE(doc["GamePlay"].Has("B"));
}

TEST_F(SaveFixture, ObjectsSharingAKeyShareOneRecordTheLaterWins) {
    auto* handle = StartDriver();
    Enter("GamePlay", ProbeObject("First", "Same") + "," + ProbeObject("Other", "Other") + "," +
                          ProbeObject("Second", "Same"));
    // Both probes write to "Same". The second replaces the value but not the position, so the
    // section reads Same (v = 2), Other.
    Probe("First")->toSave.Set("v", 1);
    Probe("Second")->toSave.Set("v", 2);
    handle->SaveGame();
    engine::Value section = engine::Value::Parse(ReadSave())["GamePlay"];
    ASSERT_EQ(section.size(), 2u);
    EXPECT_EQ(section.AsObject()[0].first, "Same");  // keeps the place it was first added at
    EXPECT_EQ(section["Same"]["v"].AsInt(), 2);

    // On the way back the one record goes to both objects, so First gets 2 although it saved 1.
    SetContinue(true);
    Enter("GamePlay", ProbeObject("First", "Same") + "," + ProbeObject("Second", "Same"));
    ASSERT_TRUE(Probe("First")->loaded && Probe("Second")->loaded);
    EXPECT_EQ(Probe("First")->loaded->Get<int>("v"), 2);
    EXPECT_EQ(Probe("Second")->loaded->Get<int>("v"), 2);
}

TEST_F(SaveFixture, AnObjectThatFailsToSaveIsLoggedAndTheOthersAreSaved) {
    auto* handle = StartDriver();
    Enter("GamePlay", ProbeObject("Bad", "Bad", "\"throwOnSave\": true") + "," + ProbeObject("Good", "Good"));
    handle->SaveGame();
    // The error names the key, which lets a maintainer find the object that threw. Its record is
    // left out entirely instead of being written half filled.
    EXPECT_TRUE(h->log().ContainsError("Bad"));
    engine::Value section = engine::Value::Parse(ReadSave())["GamePlay"];
    EXPECT_FALSE(section.Has("Bad"));
    EXPECT_TRUE(section.Has("Good"));
}

// Saves a scene, restarts and enters it again to continue.
class ContinueTest : public SaveFixture {
protected:
    // The restart empties the store, so whatever loads on the second entry came from the file. The
    // flag is set before Enter because loading happens inside it, and loadOrder is cleared last so
    // that it holds only the loads of that entry.
    void SaveThenContinue(const std::string& objects) {
        auto* handle = StartDriver();
        Enter("GamePlay", objects);
        handle->SaveGame();
        Restart();
        StartDriver();
        SetContinue(true);
        SaveProbe::loadOrder.clear();
        Enter("GamePlay", objects);
    }
};

TEST_F(ContinueTest, LoadsEveryObjectOnceInHierarchyOrderThePlayerLast) {
    // PlayerRoot stands first in the scene but is expected last, held back by its key "Player".
    // The rest follow depth first, parent before child: House, Door, Hidden, Deep, then Boss.
    // Inactive objects keep their place in that order.
    std::string objects = ProbeObject("PlayerRoot", "Player") + "," +
                          ProbeObject("House", "House", "", true,
                                      ProbeObject("Door", "Door") + "," +
                                          ProbeObject("Hidden", "Hidden", "", false, ProbeObject("Deep", "Deep"))) +
                          "," + ProbeObject("Boss", "Enemy", "", false);
    SaveThenContinue(objects);
    std::vector<std::string> expected = {"House", "Door", "Hidden", "Deep", "Boss", "PlayerRoot"};
    EXPECT_EQ(SaveProbe::loadOrder, expected);
    for (auto* path : {"PlayerRoot", "House", "House/Door", "House/Hidden/Deep", "Boss"}) {
        ASSERT_NE(Probe(path), nullptr) << path;
        // Holding the player back must not make it load twice, once in its normal place and once
        // at the end.
        EXPECT_EQ(Probe(path)->loadCount, 1) << path;
        EXPECT_TRUE(Probe(path)->loaded.has_value()) << path;
    }
}

TEST_F(ContinueTest, AThrowingLoadIsLoggedAndThePlayerStillLoads) {
    SaveThenContinue(ProbeObject("Player", "Player") + "," + ProbeObject("Bad", "Bad", "\"throwOnLoad\": true") +
                     "," + ProbeObject("After", "After"));
    EXPECT_TRUE(h->log().ContainsError("probe refuses to load"));
    // Bad is listed because the load did reach it before it threw. The exception must end only
    // that object's load, or After and the held-back Player would stay without their data.
    std::vector<std::string> expected = {"Bad", "After", "Player"};
    EXPECT_EQ(SaveProbe::loadOrder, expected);
    EXPECT_TRUE(Probe("Player")->loaded.has_value());
}

TEST_F(ContinueTest, ASceneWithoutAPlayerLoadsEachObjectOnce) {
    SaveThenContinue(ProbeObject("A", "A") + "," + ProbeObject("B", "B"));
    // With no object to hold back, the plain hierarchy order remains and nothing is loaded a
    // second time.
    std::vector<std::string> expected = {"A", "B"};
    EXPECT_EQ(SaveProbe::loadOrder, expected);
}

TEST_F(SaveFixture, NothingIsLoadedForANewGameOrAnotherScene) {
    auto* handle = StartDriver();
    Enter("GamePlay", ProbeObject("A", "A"));
    handle->SaveGame();

    SetContinue(false);
    Enter("GamePlay", ProbeObject("A", "A"));
    // The file has a record for A here, so only the continue flag keeps it from loading.
    EXPECT_EQ(Probe("A")->loadCount, 0);

    SetContinue(true);
    Enter("MainMenu", ProbeObject("A", "A"));
    EXPECT_EQ(Probe("A")->loadCount, 0);
}

TEST_F(SaveFixture, EveryValueTypeReadsBackEqualAfterARestart) {
    // Values chosen to strain the text form: 1e-7f is tiny and needs an exponent or many digits,
    // 2147483647 is the largest 32-bit int, and the names include an empty string and non-ASCII
    // letters.
    const engine::Vector3 position{0.1f, -3.25f, 1e-7f};
    const engine::DateTime when = engine::DateTime::Now();
    const std::vector<std::string> names{"Key", "", "Ключ"};
    const std::vector<int> numbers{0, -1, 2147483647};
    auto* handle = StartDriver();
    Enter("GamePlay", ProbeObject("Thing", "Thing"));
    Probe("Thing")
        ->toSave.Set("b", true)
        .Set("i", -42)
        .Set("f", 0.3f)
        .Set("big", 16777217.0f)
        .Set("e", Posture::Crouch)
        .Set("v", position)
        .Set("t", when)
        .Set("s", "Hammer \"old\"")
        .SetStringOrNull("unset", "")
        .Set("names", names)
        .Set("numbers", numbers);
    handle->SaveGame();

    Restart();
    StartDriver();
    SetContinue(true);
    Enter("GamePlay", ProbeObject("Thing", "Thing"));
    auto& r = Probe("Thing")->loaded;
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Get<bool>("b"), true);
    EXPECT_EQ(r->Get<int>("i"), -42);
    EXPECT_EQ(r->Get<float>("f"), 0.3f);
    // A float has 24 bits of precision, so 16777217 is rounded to 16777216 on both sides. The
    // check is that the stored float comes back unchanged, not that the odd number survives.
    EXPECT_EQ(r->Get<float>("big"), 16777217.0f);
    EXPECT_EQ(r->Get<Posture>("e"), Posture::Crouch);
    EXPECT_EQ(r->Get<engine::Vector3>("v"), position);
    EXPECT_EQ(r->Get<engine::DateTime>("t"), when);
    EXPECT_EQ(r->Get<std::string>("s"), "Hammer \"old\"");
    EXPECT_TRUE(r->Raw("unset").IsNull());
    // A stored null counts as no value: Get returns the fallback "none", not an empty string.
    EXPECT_EQ(r->Get<std::string>("unset", "none"), "none");
    EXPECT_EQ(r->Get<std::vector<std::string>>("names"), names);
    EXPECT_EQ(r->Get<std::vector<int>>("numbers"), numbers);
}

TEST_F(SaveFixture, LookupsGiveNothingWithoutAUsableRecord) {
    auto* handle = StartDriver();
    Enter("GamePlay", ProbeObject("A", "A"));
    EXPECT_FALSE(handle->IsLoadGameDataSucess);  // no file at first launch
    EXPECT_FALSE(handle->LoadGameDataByKey("A"));
    handle->SaveGame();
    // No wait is needed after SaveGame: lookups already see the new document while the writer may
    // still be busy.
    EXPECT_TRUE(handle->LoadGameDataByKey("A"));
    EXPECT_FALSE(handle->LoadGameDataByKey("Missing"));
    Enter("DARKFLOORS", ProbeObject("A", "A"));  // no section for this scene
    EXPECT_FALSE(handle->LoadGameDataByKey("A"));
}

TEST_F(SaveFixture, TheFileIsReadInTheBackgroundAndHandedOverOnTheMainThread) {
    auto* handle = StartDriver();
    Enter("GamePlay", ProbeObject("A", "A"));
    handle->SaveGame();
    Restart();

    int raised = 0;
    // Subscribed before the driver starts, so that an early result cannot be missed. The count
    // must end at 1 even though many frames may be stepped while waiting.
    auto sub = JsonManager::LoadGameDataSucessed.Subscribe([&](JsonManager*) { ++raised; });
    h->LoadSceneText("Startup", R"({"objects": [
        {"name": "SaveSystem", "components": [{"type": "SaveLoadGameHandle"}]}]})");
    h->Step(1);  // Start begins the read
    handle = Assets::Scripts::SaveLoadGameHandle::Instance();
    // The read takes an unknown time, so the loop polls. Each step gives the main thread a chance
    // to receive the result, and the ten second limit turns a lost result into a failed check
    // instead of a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!handle->IsLoadGameDataSucess && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        h->Step(1);
    }
    EXPECT_TRUE(handle->IsLoadGameDataSucess);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(JsonManager::Instance().GetCurrentData()["GamePlay"].Has("A"));
}

TEST_F(SaveFixture, AContinueEnteredBeforeTheReadEndsStillLoads) {
    auto* handle = StartDriver();
    Enter("GamePlay", ProbeObject("A", "A"));
    handle->SaveGame();
    Restart();
    // Written out instead of calling StartDriver, which would complete the read and remove the
    // situation under test.
    h->LoadSceneText("Startup", R"({"objects": [
        {"name": "SaveSystem", "components": [{"type": "SaveLoadGameHandle"}]}]})");
    h->Step(1);
    SetContinue(true);
    Enter("GamePlay", ProbeObject("A", "A"));  // no frame has ended since the read began
    // Entering the scene has to finish the pending read by itself. Otherwise the lookup would find
    // no document and A would stay in its authored state.
    EXPECT_TRUE(Probe("A")->loaded.has_value());
}

TEST_F(SaveFixture, QuittingInAPlaySceneSaves) {
    StartDriver();
    Enter("DARKFLOORS", ProbeObject("A", "A"));
    // SaveGame is not called in this test, so the record in the file can only come from the quit.
    h->runtime().Quit();
    EXPECT_TRUE(engine::Value::Parse(ReadSave())["DARKFLOORS"].Has("A"));
}

TEST_F(SaveFixture, QuittingInTheMenuDoesNotSave) {
    StartDriver();
    Enter("MainMenu", ProbeObject("A", "A"));
    h->runtime().Quit();
    EXPECT_FALSE(fs::exists(SavePath()));
}

// ---- The writer thread ----

std::string ReadRaw(const std::string& path) {
    // Reads at once, unlike ReadSave. Waiting for the writer here would hide a quit that returned
    // too early.
    std::string text;
    engine::ReadTextFile(path, text);
    return text;
}

TEST_F(SaveFixture, SavesMadeInARowLandInOrderAndTheDocumentIsTheFile) {
    auto* handle = StartDriver();
    for (int i = 0; i < 40; ++i) {
        // Even passes save GamePlay and odd ones DARKFLOORS. With i running from 0 to 39, the last
        // values are 38 and 39; any write landing out of order could leave an older number.
        Enter(i % 2 ? "DARKFLOORS" : "GamePlay", ProbeObject("A", "A"));
        Probe("A")->toSave.Set("v", i);
        handle->SaveGame();
        if (i % 7 == 0) h->Step(1);  // some results are delivered between saves
    }
    const std::string text = ReadSave();
    engine::Value file = engine::Value::Parse(text);
    EXPECT_EQ(file["GamePlay"]["A"]["v"].AsInt(), 38);
    EXPECT_EQ(file["DARKFLOORS"]["A"]["v"].AsInt(), 39);
    EXPECT_EQ(JsonManager::Instance().GetCurrentData().Dump(2), text);
    // A search backwards limited to position 0 can match only at the start, so this means "does
    // not begin with the temporary name".
    for (auto& e : fs::directory_iterator(SaveFolder()))
        EXPECT_NE(e.path().filename().string().rfind("Gamedata.json.tmp", 0), 0u) << e.path();
    EXPECT_FALSE(h->log().ContainsError("save"));
}

TEST_F(SaveFixture, AReadWaitsForTheWriteInFlight) {
    auto* handle = StartDriver();
    Enter("GamePlay", ProbeObject("A", "A"));
    Probe("A")->toSave.Set("v", 5);
    handle->SaveGame();
    // Asked for while the first save may still be on its way. A read that did not wait could find
    // no file and log an error, or hand back something other than v = 5.
    JsonManager::Instance().LoadGameData("Gamedata.json");
    JsonManager::Instance().CompletePendingRead();
    EXPECT_EQ(JsonManager::Instance().GetCurrentData()["GamePlay"]["A"]["v"].AsInt(), 5);
    EXPECT_FALSE(h->log().ContainsError("Gamedata.json"));
}

// Quitting waits for the writer, whether or not the quit saves itself: the file is
// complete the moment Quit returns.
TEST_F(SaveFixture, QuittingWaitsForEverySaveToBeWritten) {
    // In GamePlay the quit makes a save of its own; in MainMenu it makes none and must still wait
    // for the one queued before it.
    for (const char* sceneAtQuit : {"GamePlay", "MainMenu"}) {
        SCOPED_TRACE(sceneAtQuit);
        Restart();
        auto* handle = StartDriver();
        Enter("GamePlay", ProbeObject("A", "A"));
        Probe("A")->toSave.Set("v", 7);
        handle->SaveGame();
        if (std::string(sceneAtQuit) != "GamePlay") Enter(sceneAtQuit, ProbeObject("B", "B"));
        h->runtime().Quit();
        EXPECT_FALSE(JsonManager::Instance().IsWriting());
        EXPECT_EQ(engine::Value::Parse(ReadRaw(SavePath()))["GamePlay"]["A"]["v"].AsInt(), 7);
    }
}

// ---- Damaged files, failed writes and outside file names ----

TEST_F(SaveFixture, AFailedWriteKeepsThePreviousSaveAndIsReportedOnTheMainThread) {
    auto* handle = StartDriver();
    Enter("GamePlay", ProbeObject("A", "A"));
    Probe("A")->toSave.Set("v", 1);
    handle->SaveGame();
    const std::string before = ReadSave();

    std::vector<std::string> reported;
    auto sub = JsonManager::SaveGameDataFailed.Subscribe([&](const std::string& why) { reported.push_back(why); });
    // A directory with something in it cannot be replaced by a file or removed by a plain remove,
    // so the step that keeps the old save fails and the write must give up before touching the
    // file.
    fs::create_directories(SavePath() + ".bak/in-the-way");  // the backup cannot be kept
    Probe("A")->toSave.Set("v", 2);
    handle->SaveGame();
    // Until the writer is done, the document is the one on its way to the file.
    EXPECT_EQ(JsonManager::Instance().GetCurrentData()["GamePlay"]["A"]["v"].AsInt(), 2);
    while (JsonManager::Instance().IsWriting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(reported.empty());  // not from the writer thread
    // The failure is handed over during this step, which is when the subscriber and the log hear
    // of it.
    h->Step(1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(h->log().ContainsError("Cannot write the save file"));
    EXPECT_EQ(ReadSave(), before);
    // The document goes back from 2 to 1, so memory again matches the file. The flag stays on
    // because the earlier save is still usable.
    EXPECT_EQ(JsonManager::Instance().GetCurrentData()["GamePlay"]["A"]["v"].AsInt(), 1);
    EXPECT_TRUE(handle->IsLoadGameDataSucess);
}

TEST_F(SaveFixture, AFailedFirstWriteLeavesNoDocument) {
    auto* handle = StartDriver();
    Enter("GamePlay", ProbeObject("A", "A"));
    fs::create_directories(SaveFolder());
    // A non-empty directory in the place of the save file itself, so the new text cannot take that
    // name.
    fs::create_directories(SavePath() + "/in-the-way");
    handle->SaveGame();
    JsonManager::Instance().WaitForWrites();
    EXPECT_TRUE(h->log().ContainsError("Cannot write the save file"));
    EXPECT_FALSE(handle->IsLoadGameDataSucess);
    EXPECT_TRUE(JsonManager::Instance().GetCurrentData().IsNull());
    // The name is stored only once a write has succeeded; storing it earlier would make the next
    // start look for a save that does not exist.
    EXPECT_EQ(Assets::Scripts::Prefs::GetSaveGameName(), "");
}

TEST_F(SaveFixture, AnUnparsableFileIsMovedAsideNotOverwritten) {
    // A text cut short, valid JSON whose root is an array and not an object, and raw bytes. The
    // last needs its length of 9 given, because it starts with a zero byte at which a plain C
    // string would end.
    for (const std::string& damaged : {std::string("{\"GamePlay\": {\"A\": "), std::string("[1, 2]"),
                                      std::string("\x00\x01garbage", 9)}) {
        SCOPED_TRACE(damaged);
        Restart();
        // The home folder outlives Restart, so what an earlier pass set aside has to go or the
        // count of one below would fail.
        fs::remove_all(SaveFolder());
        fs::create_directories(SaveFolder());
        std::ofstream(SavePath(), std::ios::binary) << damaged;
        Assets::Scripts::Prefs::SetSaveGameName("Gamedata.json");

        auto* handle = StartDriver();
        EXPECT_TRUE(h->log().ContainsError(SavePath()));
        EXPECT_FALSE(handle->IsLoadGameDataSucess);
        EXPECT_TRUE(JsonManager::Instance().GetCurrentData().IsNull());

        std::vector<fs::path> aside;
        for (auto& e : fs::directory_iterator(SaveFolder()))
            if (e.path().filename().string().starts_with("Gamedata.json.unreadable-")) aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        std::string kept;
        engine::ReadTextFile(aside[0].string(), kept);
        EXPECT_EQ(kept, damaged);

        Enter("GamePlay", ProbeObject("A", "A"));
        handle->SaveGame();
        EXPECT_TRUE(engine::Value::Parse(ReadSave())["GamePlay"].Has("A"));
        // Read again after a successful save to show that saving leaves the set-aside copy alone.
        engine::ReadTextFile(aside[0].string(), kept);
        EXPECT_EQ(kept, damaged);
    }
}

// A reader that keeps the last of two repeated keys would hide a scene written twice:
// look at the text itself.
TEST_F(SaveFixture, SavingTheSameSceneTwiceKeepsOneSectionWithTheNewRecords) {
    auto* handle = StartDriver();
    Enter("GamePlay", ProbeObject("Old", "Old"));
    handle->SaveGame();
    Enter("GamePlay", ProbeObject("New", "New"));
    handle->SaveGame();
    const std::string text = ReadSave();
    // The quotes and the colon in each needle limit the count to keys, so the same word inside a
    // value would not be counted.
    auto count = [&](const std::string& needle) {
        size_t n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\"GamePlay\":"), 1u) << text;
    EXPECT_EQ(count("\"New\":"), 1u) << text;
    EXPECT_EQ(count("\"Old\":"), 0u) << text;
}

TEST_F(SaveFixture, ASaveWhileADamagedFileIsStillBeingReadIsNotMovedAside) {
    const std::string damaged = "{\"GamePlay\": {\"A\": ";
    fs::create_directories(SaveFolder());
    std::ofstream(SavePath(), std::ios::binary) << damaged;
    Assets::Scripts::Prefs::SetSaveGameName("Gamedata.json");
    h->LoadSceneText("Startup", R"({"objects": [
        {"name": "SaveSystem", "components": [{"type": "SaveLoadGameHandle"}]}]})");
    h->Step(1);  // Start begins the background read; no frame has ended since
    auto* handle = Assets::Scripts::SaveLoadGameHandle::Instance();
    Enter("GamePlay", ProbeObject("A", "A"));
    // The old text may be read already but not yet judged on the main thread. Moving the file
    // aside only after this save had been written would take away the new save instead of the
    // damaged one.
    handle->SaveGame();
    h->Step(5);  // whatever the read handed back is applied by now

    EXPECT_TRUE(engine::Value::Parse(ReadSave())["GamePlay"].Has("A")) << "the new save stays in place";
    std::vector<fs::path> aside;
    for (auto& e : fs::directory_iterator(SaveFolder()))
        if (e.path().filename().string().starts_with("Gamedata.json.unreadable-")) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    std::string kept;
    engine::ReadTextFile(aside[0].string(), kept);
    EXPECT_EQ(kept, damaged) << "only the damaged file went aside";
}

TEST_F(SaveFixture, AStoredFileNameMustBeAPlainName) {
    // A real file outside the save folder that an unsafe name would reach.
    fs::create_directories(SaveFolder());
    std::ofstream(h->dataDir() + "/outside.json") << R"({"GamePlay": {"A": {}}})";
    // SaveFolder ends in Wraithmoor/Data/SavedGame, so three steps up from it reach dataDir and
    // outside.json. The others are an absolute path, a subfolder, the parent folder itself and a
    // backslash separator. The outside file holds valid JSON, so a load that reached it would
    // succeed and break the checks.
    for (const char* name : {"../../../outside.json", "/etc/passwd", "sub/file.json", "..", "a\\b.json"}) {
        SCOPED_TRACE(name);
        Restart();
        Assets::Scripts::Prefs::SetSaveGameName(name);
        auto* handle = StartDriver();
        EXPECT_TRUE(h->log().ContainsError("not a plain file name"));
        EXPECT_FALSE(handle->IsLoadGameDataSucess);
        EXPECT_TRUE(JsonManager::Instance().GetCurrentData().IsNull());
    }
    EXPECT_TRUE(fs::exists(h->dataDir() + "/outside.json"));
}

TEST_F(SaveFixture, AStoredNameWithoutExtensionReadsTheJsonFile) {
    fs::create_directories(SaveFolder());
    std::ofstream(SaveFolder() + "Slot.json") << R"({"GamePlay": {"A": {"v": 7}}})";
    Assets::Scripts::Prefs::SetSaveGameName("Slot");
    auto* handle = StartDriver();
    // "Slot" has to become "Slot.json", the only file in the folder.
    EXPECT_TRUE(handle->IsLoadGameDataSucess);
    EXPECT_EQ(JsonManager::Instance().GetCurrentData()["GamePlay"]["A"]["v"].AsInt(), 7);
}

TEST_F(SaveFixture, ABackupLeftByAnInterruptedSaveIsRestored) {
    fs::create_directories(SaveFolder());
    // Only the backup exists, as when a save stops after moving the old file away and before
    // putting the new one in place.
    std::ofstream(SavePath() + ".bak") << R"({"GamePlay": {"A": {"v": 3}}})";
    Assets::Scripts::Prefs::SetSaveGameName("Gamedata.json");
    auto* handle = StartDriver();
    EXPECT_TRUE(handle->IsLoadGameDataSucess);
    EXPECT_TRUE(fs::exists(SavePath()));
    // The backup is moved, not copied, so it cannot stand in the way of the next save.
    EXPECT_FALSE(fs::exists(SavePath() + ".bak"));
}

TEST_F(SaveFixture, AFileWithAByteOrderMarkIsStillRead) {
    fs::create_directories(SaveFolder());
    // The first three bytes are the UTF-8 byte order mark, which is not JSON and must be skipped
    // before parsing.
    std::ofstream(SavePath(), std::ios::binary) << "\xEF\xBB\xBF{\"GamePlay\": {}}";
    Assets::Scripts::Prefs::SetSaveGameName("Gamedata.json");
    EXPECT_TRUE(StartDriver()->IsLoadGameDataSucess);
}

TEST_F(SaveFixture, AddToASceneNeverClearedIsLoggedAndDropped) {
    JsonManager& store = JsonManager::Instance();
    store.Add("GamePlay", "A", SaveRecord());
    EXPECT_TRUE(h->log().ContainsError("was not cleared"));
    // A scene must be opened with ClearArray before records are added; Add does not create the
    // missing entry on its own.
    EXPECT_TRUE(store.JObjectArray.empty());
}

}  // namespace
}  // namespace wmtest
