#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/saveload/JsonManager.h"

using Assets::Scripts::JsonManager;
using Assets::Scripts::SaveRecord;

namespace {
SaveRecord Rec(int v) {
    SaveRecord r;
    r.Set("v", v).Set("p", engine::Vector3{1, 2, 3});
    return r;
}
std::vector<std::string> Keys(const engine::Value& section) {
    std::vector<std::string> out;
    for (auto& [k, v] : section.AsObject()) out.push_back(k);
    return out;
}
}  // namespace

// Saves of one scene keep their key index between saves: keys that come back in another
// order, new keys, dropped keys and a key added twice in one save must all land as added.
TEST(JsonManagerRecords, EachSaveHoldsExactlyWhatWasAddedInOrder) {
    JsonManager& store = JsonManager::Instance();
    store.Reset();
    struct Save {
        std::vector<std::pair<std::string, int>> adds;
        std::vector<std::string> keys;  // what the scene's section then holds, in order
        int lastOfA;
    };
    const std::vector<Save> saves = {
        {{{"A", 1}, {"B", 2}, {"C", 3}}, {"A", "B", "C"}, 1},
        {{{"C", 4}, {"A", 5}, {"B", 6}}, {"C", "A", "B"}, 5},        // same keys, new order
        {{{"A", 7}, {"D", 8}, {"A", 9}}, {"A", "D"}, 9},             // twice in one save: the last wins
        {{{"E", 1}, {"B", 2}, {"A", 3}, {"C", 4}}, {"E", "B", "A", "C"}, 3},
    };
    for (size_t i = 0; i < saves.size(); ++i) {
        SCOPED_TRACE(i);
        store.ClearArray("GamePlay");
        store.ClearArray("Other");  // a second scene, saved empty
        for (auto& [key, v] : saves[i].adds) store.Add("GamePlay", key, Rec(v));
        store.Add("GamePlay", "Nothing", SaveRecord::Null());
        engine::Value doc = store.BuildDocument();
        std::vector<std::string> want = saves[i].keys;
        want.push_back("Nothing");
        EXPECT_EQ(Keys(doc["GamePlay"]), want);
        EXPECT_TRUE(doc["GamePlay"]["Nothing"].IsNull());
        EXPECT_EQ(doc["GamePlay"]["A"]["v"].AsInt(), saves[i].lastOfA);
        EXPECT_EQ(doc["Other"].size(), 0u);
        // The text the writer puts in the file is the document's.
        EXPECT_EQ(store.SerializeRecords(), doc.Dump(2));
    }
    store.Reset();
}
