// The loading transition, the pack rows and the registry against a scripted delivery
// service, and the menu reached from real packs on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/assets/AssetDelivery.h"
#include "engine/assets/AssetPacks.h"
#include "engine/assets/Content.h"
#include "engine/assets/ZipWriter.h"
#include "engine/core/Sha256.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/assets/AssetPackInfoController.h"
#include "game/assets/AssetPackListController.h"
#include "game/assets/GameAssetManager.h"
#include "game/assets/LoadingSceneTransition.h"
#include "support/Harness.h"
#include "support/HttpServer.h"

namespace {

using namespace Assets::Scripts;
using engine::AssetDeliveryRequest;
using engine::AssetDeliveryStatus;
using wmtest::Harness;

// Answers what the test tells it to, and records what is asked.
struct ScriptedDelivery : engine::IAssetDelivery {
    // Lookups go through operator[], so a pack the test has not named is reported as not
    // downloaded and gains a false entry.
    std::map<std::string, bool> downloaded;
    std::map<std::string, int64_t> sizes;
    std::vector<std::string> asked;
    std::map<std::string, std::shared_ptr<AssetDeliveryRequest>> requests;
    // Kept so that a test can count the dialogs and answer one later through approved and done.
    std::vector<std::shared_ptr<engine::CellularConfirmationRequest>> dialogs;

    bool IsDownloaded(const std::string& p) override { return downloaded[p]; }
    // The request stays in Retrieving until the test moves it. A second ask for the same name
    // replaces the stored request, so after a retry the test acts on the newer one.
    std::shared_ptr<AssetDeliveryRequest> RetrieveBundle(const std::string& p) override {
        asked.push_back(p);
        auto r = std::make_shared<AssetDeliveryRequest>();
        r->SetStatus(AssetDeliveryStatus::Retrieving);
        return requests[p] = r;
    }
    std::shared_ptr<AssetDeliveryRequest> RetrievePack(const std::string& p) override { return RetrieveBundle(p); }
    // Answers at once. A name without an entry in sizes yields PackUnavailable, which keeps an
    // unknown pack apart from one whose size is 0.
    std::shared_ptr<engine::AssetPackSizeRequest> GetDownloadSize(const std::string& p) override {
        auto r = std::make_shared<engine::AssetPackSizeRequest>();
        if (sizes.count(p)) r->size = sizes[p];
        else r->error = engine::AssetDeliveryError::PackUnavailable;
        r->done = true;
        return r;
    }
    std::shared_ptr<engine::CellularConfirmationRequest> ShowCellularDataConfirmation() override {
        dialogs.push_back(std::make_shared<engine::CellularConfirmationRequest>());
        return dialogs.back();
    }
    // The pack must have been asked for already: requests holds no usable request for other names,
    // and this call goes straight through the pointer.
    void Finish(const std::string& p) {
        requests[p]->Finish(std::make_shared<engine::AssetBundle>(p), AssetDeliveryStatus::Loaded);
    }
};

// Installs a fresh scripted service for each test. The provider slot takes ownership, so svc is a
// borrowed pointer that must not be used after TearDown clears the slot. The slot is static, and
// clearing it keeps one test's script from answering the next.
struct ScriptedDeliveryTest : ::testing::Test {
    Harness h;
    ScriptedDelivery* svc = nullptr;
    void SetUp() override {
        auto p = std::make_unique<ScriptedDelivery>();
        svc = p.get();
        engine::IAssetDelivery::SetProvider(std::move(p));
    }
    void TearDown() override { engine::IAssetDelivery::SetProvider(nullptr); }
    std::string Active() { return engine::SceneManager::GetActiveScene()->name(); }
};

using LoadingTransition = ScriptedDeliveryTest;

// Covers the three kinds of pack list. Whether "base" and "absent" count as present depends on
// what the test puts in downloaded, and "extra" is on-demand, so the loading screen is expected to
// leave it alone.
const char* kTransitionScene = R"({"objects": [
  {"name": "L", "components": [{"type": "LoadScene"}]},
  {"name": "GameAssetManager", "components": [{"type": "GameAssetManager", "fields": {
     "installtimeAssetPackNameList": ["base", "absent"],
     "fastfollowAssetPackNameList": ["ff1", "ff2"],
     "ondemandAssetPackNameList": ["extra"]}}]},
  {"name": "Loading", "components": [{"type": "LoadingSceneTransition", "fields": {"gameAssetManager": "GameAssetManager#GameAssetManager"}}]}
]})";

// The total of 3 is the two fast-follow packs plus "base". "absent" is not marked as downloaded,
// so it is logged and left out of both the total and the requests.
TEST_F(LoadingTransition, FastFollowThenPresentInstallTimePacksAreAskedInOrderAndTheMenuFollowsTheLast) {
    svc->downloaded["base"] = true;
    h.LoadSceneText("Loading", kTransitionScene);
    h.Step(2);
    auto* t = Harness::Find("Loading")->GetComponent<LoadingSceneTransition>();
    EXPECT_EQ(t->loadingSceneState, LoadingSceneState::LOADING_BUNDLES);
    EXPECT_EQ(t->totalItemsToLoad, 3);
    // Finishing a pack is what lets the next one be asked for. The three unanswered frames in each
    // pass show that the transition waits: if it asked ahead, asked.back() would already name a
    // later pack.
    for (const char* p : {"ff1", "ff2", "base"}) {
        EXPECT_EQ(svc->asked.back(), p) << "one request at a time";
        h.Step(3);
        EXPECT_EQ(Active(), "Loading");
        svc->Finish(p);
        h.Step(1);
    }
    EXPECT_EQ(svc->asked, (std::vector<std::string>{"ff1", "ff2", "base"}));
    EXPECT_TRUE(h.log().Contains("Install-time asset pack absent is not present"));
    EXPECT_TRUE(GameAssetManager::Instance()->GetBundleForName("base"));
    EXPECT_FALSE(GameAssetManager::Instance()->GetBundleForName("extra"));
    for (const char* line : {"LoadingSceneTransition: LOADING_DISCRETE", "LoadingSceneTransition: LOADING_ASSETS",
                             "LoadingSceneTransition: LOADING_COMPLETE"})
        EXPECT_TRUE(h.log().Contains(line)) << line;
    // The scene change is not immediate once loading completes, so some spare frames are run
    // before the active scene is checked.
    h.Step(10);
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_TRUE(GameAssetManager::Instance()->GetBundleForName("ff1")) << "the registry outlives the scene";
}

// Nothing is marked as downloaded here, so both install-time packs drop out and the queue is just
// ff1 and ff2. A failed pack has to count as dealt with, or the transition would wait on ff1 and
// the menu would not be reached.
TEST_F(LoadingTransition, ABundleThatFailsIsLoggedAndTheMenuStillLoads) {
    h.LoadSceneText("Loading", kTransitionScene);
    h.Step(2);
    svc->requests["ff1"]->Fail(engine::AssetDeliveryError::NetworkError, "");
    // These frames let the transition notice the failure and ask for ff2. Finish("ff2") below
    // needs that request to exist.
    h.Step(2);
    svc->Finish("ff2");
    h.Step(12);
    EXPECT_TRUE(h.log().ContainsError("Couldn't load bundle ff1 : NetworkError"));
    EXPECT_EQ(Active(), "MainMenu");
}

// The row finds its labels and button by path. The button starts inactive, so a test that sees it
// shown knows the row switched it on. The manager has no pack lists, because the rows are told
// their pack directly.
const char* kRowScene = R"({"objects": [
  {"name": "GameAssetManager", "components": [{"type": "GameAssetManager"}]},
  {"name": "Row", "components": [{"type": "AssetPackInfoController", "fields": {
     "assetPackNameLabel": "Row/Name#Text", "assetPackStatusLabel": "Row/Status#Text",
     "assetPackDownloadLabel": "Row/Size#Text", "assetPackDownloadButton": "Row/Button#Button"}}],
   "children": [
     {"name": "Name", "components": [{"type": "Text"}]},
     {"name": "Status", "components": [{"type": "Text"}]},
     {"name": "Size", "components": [{"type": "Text"}]},
     {"name": "Button", "active": false, "components": [{"type": "Button"}]}]}
]})";

struct AssetPackRow : ScriptedDeliveryTest {
    AssetPackInfoController* row = nullptr;
    // Script the size before calling this: the service copies it into the request at the moment it
    // is asked. The first frame brings the scene's components to life, and the second lets the row
    // act on the size request, so the row has settled on return.
    void Open(const std::string& pack) {
        h.LoadSceneText("Packs", kRowScene);
        h.Step(1);
        row = Harness::Find("Row")->GetComponent<AssetPackInfoController>();
        row->SetAssetPack(pack, true);
        h.Step(1);
    }
    std::string Label(const char* child) { return Harness::Find(std::string("Row/") + child)->GetComponent<engine::Text>()->text; }
    // Reads the object's own flag. Find has to return the button while it is inactive too, since
    // several tests expect false here.
    bool ButtonShown() { return Harness::Find("Row/Button")->activeSelf(); }
};

TEST_F(AssetPackRow, TheSizeIsShownInMegabytesWithOneDecimalAtMost) {
    // The divisor is 1024 * 1024: 5767168 / 1048576 is exactly 5.5. One byte over 1.5 MB still
    // rounds to 1.5, and a whole number is written without ".0".
    const std::pair<int64_t, const char*> cases[] = {
        {5767168, "Download 5.5 MB"}, {1048576, "Download 1 MB"}, {1572864 + 1, "Download 1.5 MB"}, {0, "Download 0 MB"}};
    for (auto [bytes, text] : cases) EXPECT_EQ(AssetPackInfoController::DownloadLabel(bytes), text) << bytes;
    svc->sizes["extra"] = 5767168;
    Open("extra");
    EXPECT_EQ(Label("Name"), "extra");
    EXPECT_EQ(Label("Status"), "Needs Download");
    EXPECT_EQ(Label("Size"), "Download 5.5 MB");
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(row->infoStatus, AssetPackInfoStatus::PACKSTATUS_NEEDS_DOWNLOAD);
}

// "unknown" has no entry in sizes, so the query ends in PackUnavailable. The extra frames show
// that Pending is where the row stays, not a state it is passing through.
TEST_F(AssetPackRow, AFailedSizeQueryStaysPendingWithoutAButton) {
    Open("unknown");
    h.Step(3);
    EXPECT_EQ(Label("Status"), "Pending");
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(h.log().ContainsError("Error getting download size for unknown: PackUnavailable"));
}

// Follows one request through waiting for Wi-Fi, a refusal, a second dialog, an approval and the
// finished download. The label and infoStatus are checked separately because they do not move
// together.
TEST_F(AssetPackRow, WaitingForWifiAsksForCellularDataAndARefusalOffersTheButtonAgain) {
    svc->sizes["extra"] = 1048576;
    Open("extra");
    row->StartDownload();
    EXPECT_EQ(Label("Status"), "Downloading");
    EXPECT_FALSE(ButtonShown());
    svc->requests["extra"]->SetStatus(AssetDeliveryStatus::WaitingForWifi);
    h.Step(1);
    EXPECT_EQ(row->infoStatus, AssetPackInfoStatus::PACKSTATUS_NEEDS_PERMISSION);
    ASSERT_EQ(svc->dialogs.size(), 1u);
    // The request still reports WaitingForWifi in these frames. A row that reacted to the status
    // alone would open another dialog per frame.
    h.Step(2);
    EXPECT_EQ(svc->dialogs.size(), 1u) << "one dialog while it is open";
    // Done without approval is a refusal. The label and the button go back to their state before
    // the download, yet infoStatus stays at NEEDS_PERMISSION, and the next press leads to a new
    // dialog.
    svc->dialogs[0]->approved = false;
    svc->dialogs[0]->done = true;
    h.Step(1);
    EXPECT_EQ(Label("Status"), "Needs Download");
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(row->infoStatus, AssetPackInfoStatus::PACKSTATUS_NEEDS_PERMISSION);
    Harness::Find("Row")->GetComponent<AssetPackInfoController>()->StartDownload();  // the button
    ASSERT_EQ(svc->dialogs.size(), 2u) << "pressing asks again";
    // Approved: the download goes on once it no longer waits for Wi-Fi.
    svc->dialogs[1]->approved = true;
    // Approval alone does not change the request: its status is still WaitingForWifi, because in
    // this service the test is what moves it. The row must therefore stay in NEEDS_PERMISSION for
    // now.
    svc->dialogs[1]->done = true;
    h.Step(2);
    EXPECT_EQ(row->infoStatus, AssetPackInfoStatus::PACKSTATUS_NEEDS_PERMISSION);
    svc->requests["extra"]->SetStatus(AssetDeliveryStatus::Retrieving);
    // Progress is a fraction from 0 to 1, and the label shows it as a whole percentage: 0.5
    // becomes "50%".
    svc->requests["extra"]->SetProgress(0.5f);
    h.Step(2);
    EXPECT_EQ(row->infoStatus, AssetPackInfoStatus::PACKSTATUS_DOWNLOADING);
    EXPECT_EQ(Label("Status"), "Downloading 50%");
    svc->Finish("extra");
    h.Step(1);
    EXPECT_EQ(Label("Status"), "Ready");
    // Finishing the row's download also registers the bundle under the pack name, which is how
    // other code gets at it.
    EXPECT_TRUE(GameAssetManager::Instance()->GetBundleForName("extra"));
}

// A failed request is finished for good, so pressing the button has to ask the service again
// instead of waiting on the old one.
TEST_F(AssetPackRow, AFailedDownloadShowsTheErrorAndTheButtonRetries) {
    svc->sizes["extra"] = 1048576;
    Open("extra");
    row->StartDownload();
    svc->requests["extra"]->Fail(engine::AssetDeliveryError::NetworkError, "dropped");
    h.Step(1);
    EXPECT_EQ(Label("Status"), "Error : NetworkError");
    EXPECT_TRUE(ButtonShown());
    row->StartDownload();
    // Two entries prove that a second request was made. The scripted service now stores that one
    // under "extra", so Finish completes the retry and not the failed request.
    EXPECT_EQ(svc->asked, (std::vector<std::string>{"extra", "extra"}));
    svc->Finish("extra");
    h.Step(1);
    EXPECT_EQ(Label("Status"), "Ready");
}

TEST(GameAssetManager, ListsAndTypedAssets) {
    Harness h;
    h.LoadSceneText("S", R"({"objects": [{"name": "GameAssetManager", "components": [{"type": "GameAssetManager", "fields": {
        "installtimeAssetPackNameList": ["i1", "i2"], "fastfollowAssetPackNameList": ["f1"],
        "ondemandAssetPackNameList": ["o1"], "discreteAssetPackName": "f1"}}]}]})");
    auto* m = GameAssetManager::Instance();
    ASSERT_TRUE(m);
    // The lists are joined in the order install-time, fast-follow, on-demand.
    // discreteAssetPackName adds no entry of its own; it marks f1 as a pack that is not a single
    // bundle.
    EXPECT_EQ(m->GetAssetPackNameList(), (std::vector<std::string>{"i1", "i2", "f1", "o1"}));
    EXPECT_FALSE(m->IsSingleBundleAssetPack("f1"));
    EXPECT_TRUE(m->IsSingleBundleAssetPack("o1"));
    EXPECT_EQ(m->GetBundleForName("i1"), nullptr);
    // Assets are held type-erased. A missing name gives null, while a present name asked for with
    // the wrong type throws std::bad_any_cast, so callers must know the stored type and cannot
    // treat a mismatch as absence.
    m->AddAsset("n", std::make_shared<int>(7));
    EXPECT_EQ(*m->GetAsset<int>("n"), 7);
    EXPECT_EQ(m->GetAsset<int>("missing"), nullptr);
    EXPECT_THROW(m->GetAsset<std::string>("n"), std::bad_any_cast);
    int raised = 0;
    auto sub = m->newSpriteEvent.Subscribe([&] { ++raised; });
    // A 3x2 PNG from the project's own texture tool would do; one made by stb through the engine is enough.
    std::string png;
    // Takes whichever entry the directory listing yields first. That order is unspecified, so the
    // checks below compare the sprite with its own texture instead of fixed dimensions. The
    // textures directory must not be empty.
    ASSERT_TRUE(engine::ReadTextFile(engine::Content::Path("textures/" + std::filesystem::directory_iterator(
                                                              engine::Content::Path("textures"))->path().filename().string()),
                                     png));
    auto sprite = GameAssetManager::GenerateSpriteFromRawImage(png);
    ASSERT_TRUE(sprite);
    EXPECT_GT(sprite->width, 0.f);
    EXPECT_EQ(sprite->width, float(sprite->texture->width()));
    EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.f);
    m->AddSpriteAsset("tex", sprite);
    // Exactly one event is raised for generating and adding together, so generating a sprite does
    // not announce it by itself.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(GameAssetManager::GenerateSpriteFromRawImage("not an image"), nullptr);
}

// Real packs on disk through the local service: all present, one on-demand missing, one damaged.
struct PacksOnDisk : ::testing::Test {
    Harness h;
    // Initialised from h, so h has to stay declared above it.
    std::string dir = h.home() + "/packs";
    engine::LocalAssetDelivery* svc = nullptr;
    // Writes a zip holding a single file and adds its entry to the packs.json in the same
    // directory. Calls add up, so a test can place several packs side by side or build a second
    // directory to act as the download source.
    void Pack(const std::string& where, const std::string& name, const std::string& file, const std::string& bytes,
              bool damage = false) {
        std::filesystem::create_directories(where);
        engine::ZipWriter z;
        z.Add(file, bytes);
        std::string zip = z.Finish();
        // The hash is taken before the damage, so the entry describes the intact pack. Flipping
        // bits in one byte leaves the length alone: the recorded size still matches, and the
        // checksum is what gives the pack away.
        const std::string sha = engine::Sha256::Hex(zip);
        if (damage) zip[zip.size() / 2] ^= 0x55;
        std::ofstream(where + "/" + name + ".zip", std::ios::binary) << zip;
        std::string text;
        // An existing manifest is extended; the first pack in a directory starts from an empty
        // list.
        engine::Value m = engine::ReadTextFile(where + "/packs.json", text) ? engine::Value::Parse(text)
                                                                           : engine::Value::Parse(R"({"packs":[]})");
        engine::Value e = engine::Value::Parse("{}");
        e.Set("name", engine::Value(name));
        e.Set("sha256", engine::Value(sha));
        e.Set("size", engine::Value(int64_t(zip.size())));
        m.Find("packs")->Append(e);
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the next Pack call reads it back.
        std::ofstream(where + "/packs.json") << m.Dump();
    }
    // The packs must already be on disk, and the provider must be in place before the scene that
    // asks it for them is loaded. Returns when the menu is active or the passes run out.
    void Start() {
        auto p = std::make_unique<engine::LocalAssetDelivery>(dir, dir + "/source", h.dataDir() + "/packs");
        svc = p.get();
        engine::IAssetDelivery::SetProvider(std::move(p));
        h.LoadSceneText("Loading", R"({"objects": [
          {"name": "L", "components": [{"type": "LoadScene"}]},
          {"name": "GameAssetManager", "components": [{"type": "GameAssetManager", "fields": {
             "installtimeAssetPackNameList": ["base"], "ondemandAssetPackNameList": ["video_cutscene"]}}]},
          {"name": "Loading", "components": [{"type": "LoadingSceneTransition"}]}]})");
        // The copies and mounts run on the service's thread: give them real time.
        for (int i = 0; i < 500 && engine::SceneManager::GetActiveScene()->name() != "MainMenu"; ++i) {
            // The sleeps alone add up to about a second over 500 passes. Running out is not
            // reported here, so each test checks the active scene after Start.
            h.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void TearDown() override {
        engine::IAssetDelivery::SetProvider(nullptr);
        // Mounts are static state and would otherwise still serve their files to later tests.
        engine::AssetPacks::UnmountAll();
    }
};

TEST_F(PacksOnDisk, EveryPackPresentOpensThemAllCopiesTheVideosAndReachesTheMenu) {
    Pack(dir, "base", "config/PackProbe.json", R"({"type": "Probe"})");
    Pack(dir, "video_cutscene", "videos/ending.mp4", "not really a video");
    Start();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
    EXPECT_TRUE(engine::AssetPacks::IsMounted("base"));
    std::string bytes;
    EXPECT_TRUE(engine::Content::Read("config/PackProbe.json", bytes));
    // The copy lands directly in the data directory: "videos/ending.mp4" inside the pack becomes
    // "ending.mp4".
    ASSERT_TRUE(engine::ReadTextFile(h.dataDir() + "/ending.mp4", bytes));
    EXPECT_EQ(bytes, "not really a video");
    // An existing copy is left as it is.
    std::ofstream(h.dataDir() + "/ending.mp4") << "kept";
    // Returns true although nothing is written. A file of that name counts as success even when
    // its content differs from the pack's, as "kept" does here.
    EXPECT_TRUE(LoadingSceneTransition::CopyVideoAsset(*GameAssetManager::Instance()->GetBundleForName("video_cutscene"),
                                                       "videos/ending.mp4", h.dataDir()));
    ASSERT_TRUE(engine::ReadTextFile(h.dataDir() + "/ending.mp4", bytes));
    EXPECT_EQ(bytes, "kept");
}

TEST_F(PacksOnDisk, AMissingOnDemandPackIsFetchedLaterAndItsContentThenLoads) {
    Pack(dir, "base", "config/PackProbe.json", R"({"type": "Probe"})");
    // This pack lies only in the source directory, with a manifest of its own there. The service
    // finds no installed copy at start, and the menu must not wait for it.
    Pack(dir + "/source", "video_cutscene", "videos/late.mp4", "late video");
    Start();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
    EXPECT_FALSE(engine::AssetPacks::IsMounted("video_cutscene"));
    std::string bytes;
    EXPECT_FALSE(engine::Content::Read("videos/late.mp4", bytes));
    auto r = svc->RetrieveBundle("video_cutscene");
    // No frames are stepped here, so the request has to complete on the service's own thread. Once
    // it reports Loaded, the content must be readable straight away.
    for (int i = 0; i < 500 && !r->isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(r->status(), AssetDeliveryStatus::Loaded) << r->errorText();
    EXPECT_TRUE(engine::Content::Read("videos/late.mp4", bytes));
    EXPECT_EQ(bytes, "late video");
}

TEST_F(PacksOnDisk, ADamagedPackIsNamedNotMountedAndTheMenuIsStillReached) {
    Pack(dir, "base", "config/PackProbe.json", R"({"type": "Probe"})", true);
    Start();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
    EXPECT_FALSE(engine::AssetPacks::IsMounted("base"));
    // Two separate reports are expected: this one from the loading transition, and one that names
    // the pack in quotes.
    EXPECT_TRUE(h.log().ContainsError("Couldn't load bundle base : ChecksumMismatch"));
    EXPECT_TRUE(h.log().ContainsError("asset pack \"base\""));
}

// A row over the real service fetching from a server on 127.0.0.1.
TEST(AssetPackRowOverHttp, ShowsProgressRefusesOtherBytesAndTheButtonFetchesTheRightOnes) {
    Harness h;
    wmtest::HttpServer server;
    const std::string install = h.home() + "/install";
    std::filesystem::create_directories(install);
    // Both packs hold one entry with the same name and 300 KiB of payload. They differ in the fill
    // byte, so the wrong one is a well-formed zip that fails on its hash.
    auto zip = [](char fill) {
        engine::ZipWriter z;
        z.Add("textures/extra.bin", std::string(300 << 10, fill));
        return z.Finish();
    };
    const std::string right = zip('r');
    // Listing the pack under "remote" instead of "packs" makes it known but not installed, so the
    // row offers a download. The size and hash are those of the right zip, while the server starts
    // by handing out the other one under the same file name.
    engine::Value m = engine::Value::Parse(R"({"packs": [], "remote": []})");
    engine::Value e = engine::Value::Parse(R"({"name": "extra", "file": "extra.zip"})");
    e.Set("size", engine::Value(int64_t(right.size())));
    e.Set("sha256", engine::Value(engine::Sha256::Hex(right)));
    m.Find("remote")->Append(e);
    std::ofstream(install + "/packs.json") << m.Dump();
    server.Serve("/extra.zip", zip('w'));
    auto p = std::make_unique<engine::LocalAssetDelivery>(install, server.Url(), h.dataDir() + "/packs");
    engine::AssetPackSourceConfig fast;
    // Keeps any waits between attempts short. The setting goes in while p still owns the service,
    // before it is handed to the provider slot.
    fast.retryDelay = 0.01f;
    p->SetSourceConfig(fast);
    engine::IAssetDelivery::SetProvider(std::move(p));

    h.LoadSceneText("Packs", kRowScene);
    h.Step(1);
    auto* row = Harness::Find("Row")->GetComponent<AssetPackInfoController>();
    row->SetAssetPack("extra", true);
    h.Step(1);
    auto label = [](const char* child) {
        return Harness::Find(std::string("Row/") + child)->GetComponent<engine::Text>()->text;
    };
    // Checks the condition before each frame, so a condition can also sample the labels as it
    // goes. It gives up silently after 3000 passes, about three seconds of sleep at least, and the
    // checks after it report the failure.
    auto runUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            h.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    EXPECT_EQ(label("Status"), "Needs Download");
    // The payload is 307200 bytes, and 307200 / 1048576 is about 0.29, shown as 0.3.
    EXPECT_EQ(label("Size"), "Download 0.3 MB");
    row->StartDownload();
    // rfind with position 0 is a starts-with test.
    runUntil([&] { return label("Status").rfind("Error", 0) == 0; });
    EXPECT_EQ(label("Status"), "Error : ChecksumMismatch");
    EXPECT_TRUE(Harness::Find("Row/Button")->activeSelf());
    EXPECT_TRUE(h.log().ContainsError("asset pack \"extra\": checksum mismatch, not mounted"));
    EXPECT_FALSE(engine::AssetPacks::IsMounted("extra"));

    server.Serve("/extra.zip", right);
    // The transfer has to last over several frames, or the partial percentage looked for below
    // could pass unseen between two samples.
    server.Pace(16 << 10, 4);
    row->StartDownload();  // the button
    std::set<std::string> shown;
    runUntil([&] {
        shown.insert(label("Status"));
        return label("Status") == "Ready";
    });
    EXPECT_EQ(label("Status"), "Ready");
    // The trailing space leaves out the plain "Downloading" label shown before any percentage, and
    // the ends are excluded because they could appear without real progress.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& s) {
        return s.rfind("Downloading ", 0) == 0 && s != "Downloading 0%" && s != "Downloading 100%";
    })) << "a percentage between start and end was shown";
    EXPECT_TRUE(GameAssetManager::Instance()->GetBundleForName("extra"));
    std::string bytes;
    EXPECT_TRUE(engine::Content::Read("textures/extra.bin", bytes));
    // There is no fixture to clean up after this test, so it clears the static provider and mounts
    // itself.
    engine::IAssetDelivery::SetProvider(nullptr);
    engine::AssetPacks::UnmountAll();
}

}  // namespace
