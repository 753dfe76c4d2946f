// Every shipped content file loads: configuration assets decode into their records,
// prefabs build, the terms table reads, every sound decodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Timeline.h"
#include "engine/assets/AssetDelivery.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Material.h"
#include "engine/services/Analytics.h"
#include "engine/services/Reachability.h"
#include "game/ui/GameLinks.h"
#include "engine/services/RewardedAds.h"
#include "game/audio/PoolManager.h"
#include "game/audio/PoolableType.h"
#include "game/core/BossLevelConfig.h"
#include "game/core/EnemyData.h"
#include "game/core/GunConfig.h"
#include "game/core/InitDefaultData.h"
#include "game/core/MaxLifePoint.h"
#include "game/core/PlayerData.h"
#include "game/core/SavePointLevelConfig.h"
#include "game/cutscenes/SubData.h"
#include "game/devtools/CheatList.h"
#include "game/quests/HintItem.h"
#include "game/saveload/SerializationSettings.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// Walks the content folders on disk and puts each file found through the engine's own reader for
// its kind, so a new file is covered without editing a list. Configuration assets take one more
// step: the "type" string inside the file picks a loader from a table, which then loads the asset
// by its file name without extension. The tests also count logged errors where a reader could
// report a problem and still return an object. Folders that must not be empty are checked for it,
// since a loop over no files would pass.
template <class T>
bool Loads(const std::string& name) {
    return engine::Resources::Load<T>(name) != nullptr;
}

// One loader per asset type; a new asset type must be added here to be shipped.
const std::map<std::string, std::function<bool(const std::string&)>>& Loaders() {
    using namespace Assets::Scripts;
    // Built once, on the first call, and shared afterwards. The key is the "type" text written in
    // the asset, which need not equal the class name: "AssetPackSource" loads an
    // AssetPackSourceConfig.
    static const std::map<std::string, std::function<bool(const std::string&)>> m = {
        {"BossLevelConfig", Loads<BossLevelConfig>},
        {"EnemyData", Loads<EnemyData>},
        {"GunConfig", Loads<GunConfig>},
        {"InitDefaultData", Loads<InitDefaultData>},
        {"MaxLifePoint", Loads<MaxLifePoint>},
        {"PlayerData", Loads<PlayerData>},
        {"SavePointLevelConfig", Loads<SavePointLevelConfig>},
        {"SerializationSettings", Loads<SerializationSettings>},
        {"PoolableType", Loads<Tallowby::PoolSystem::PoolableType>},
        {"PoolManager", Loads<Tallowby::PoolSystem::PoolManager>},
        {"Material", Loads<engine::Material>},
        {"ReachabilityConfig", Loads<engine::ReachabilityConfig>},
        {"AnalyticsConfig", Loads<engine::AnalyticsConfig>},
        {"AssetPackSource", Loads<engine::AssetPackSourceConfig>},
        {"RewardedPlacements", Loads<engine::RewardedPlacements>},
        {"SubData", Loads<SubData>},
        {"DataForHint", Loads<DataForHint>},
        {"GameLinks", Loads<GameLinks>},
        {"CheatList", Loads<Assets::Scripts::DevTools::CheatList>},
    };
    return m;
}

// Lists one folder without going into its subfolders. The extension is compared exactly, with its
// dot. With the error code passed in, a missing folder gives an empty list instead of an
// exception, so callers that need files must check for that.
std::vector<fs::path> Files(const std::string& folder, const std::string& ext) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(engine::Content::Path(folder), ec))
        if (e.path().extension() == ext) out.push_back(e.path());
    // Directory order is unspecified; sorting makes the files load and fail in the same order on
    // each machine.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ContentFiles, EveryConfigurationAssetDecodesIntoItsRecord) {
    wmtest::Harness h;
    auto files = Files("config", ".json");
    ASSERT_FALSE(files.empty());
    for (auto& f : files) {
        std::string text;
        ASSERT_TRUE(engine::ReadTextFile(f.string(), text)) << f;
        engine::Value v;
        // Parse throws on malformed text; the assertion turns that into a failure naming the file.
        ASSERT_NO_THROW(v = engine::Value::Parse(text)) << f;
        ASSERT_TRUE(v["type"].IsString()) << f << " has no \"type\"";
        const std::string type = v["type"].AsString();
        auto it = Loaders().find(type);
        // Must stop the test here, because the end iterator is dereferenced on the next line.
        ASSERT_NE(it, Loaders().end()) << f << ": no loader for asset type '" << type << "' in this test";
        // Load takes the bare asset name, so config/Foo.json is asked for as "Foo".
        EXPECT_TRUE(it->second(f.stem().string())) << f << " does not decode as " << type;
    }
    // Catches a record that was returned although decoding complained about part of it.
    EXPECT_EQ(h.log().CountErrors(), 0) << "decoding logged errors";
}

// Clips, controllers and timelines live in folders of their own, one reader each.
TEST(ContentFiles, EveryClipControllerAndTimelineReads) {
    wmtest::Harness h;
    // Pairs each folder with its reader, wrapped so that three unrelated return types all become a
    // plain yes or no.
    const std::pair<const char*, std::function<bool(const std::string&)>> kinds[] = {
        {"anim", [](const std::string& n) { return engine::AnimationClips::Get(n) != nullptr; }},
        {"animators", [](const std::string& n) { return engine::AnimatorControllers::Get(n) != nullptr; }},
        {"timelines", [](const std::string& n) { return engine::TimelineAssets::Get(n) != nullptr; }},
    };
    for (const auto& [folder, load] : kinds) {
        auto files = Files(folder, ".json");
        EXPECT_FALSE(files.empty()) << "content/" << folder;
        for (auto& f : files) EXPECT_TRUE(load(f.stem().string())) << f;
    }
    EXPECT_EQ(h.log().CountErrors(), 0) << "reading logged errors";
}

TEST(ContentFiles, PrefabsTermsAndSoundsLoad) {
    wmtest::Harness h;
    for (auto& f : Files("prefabs", ".json")) {
        const engine::Value* desc = engine::Prefabs::Get(f.stem().string());
        ASSERT_NE(desc, nullptr) << f;
        std::vector<std::string> errors;
        // Problems are collected in the list while a root may still be returned, so both are
        // checked, and each problem is reported as its own failure.
        auto root = engine::SceneBuilder::BuildOne(f.string(), *desc, errors);
        EXPECT_NE(root, nullptr) << f;
        for (auto& e : errors) ADD_FAILURE() << e;
    }
    EXPECT_TRUE(engine::Localization::LoadTerms()) << "content/i18n/terms.csv";
    auto sounds = Files("audio", ".wav");
    EXPECT_FALSE(sounds.empty());
    for (auto& f : sounds) {
        std::string err;
        auto clip = engine::AudioClip::LoadWavFile(f.string(), &err);
        // Fatal, since the clip is dereferenced just below; the loader's own reason is added to
        // the message.
        ASSERT_NE(clip, nullptr) << f << ": " << err;
        // A file that decodes to no samples would still give a clip, so its length is checked too.
        EXPECT_GT(clip->length(), 0.f) << f;
    }
}

TEST(ContentFiles, EveryTextureDecodes) {
    engine::LogCapture log;
    // Loaded textures are shared by the whole process; clearing them first makes this test decode
    // the files itself.
    engine::TextureLibrary::ClearLoaded();
    int seen = 0;
    std::error_code ec;
    const fs::path root = engine::Content::Path("textures");
    // Unlike Files, this goes into subfolders and takes any extension. A missing folder gives no
    // iterations, which the count below turns into a failure.
    for (auto& e : fs::recursive_directory_iterator(root, ec)) {
        if (!e.is_regular_file()) continue;
        ++seen;
        // Textures are named by their path under the root with forward slashes on any platform, so
        // textures/a/b.png becomes "a/b.png".
        const std::string name = fs::relative(e.path(), root).generic_string();
        auto t = engine::TextureLibrary::Load(name);
        // A failed load is told by the placeholder flag and not by a null result.
        EXPECT_FALSE(t->placeholder) << name;
    }
    EXPECT_GT(seen, 0);
    EXPECT_EQ(log.CountErrors(), 0);
    engine::TextureLibrary::ClearLoaded();
}

}  // namespace
