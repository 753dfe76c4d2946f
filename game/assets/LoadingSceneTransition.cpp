/*
 * Runs the loading screen as a chain of states: bundles, discrete, assets, complete. SetState
 * enters each state, and the bundle and asset steps work as coroutines that call SetState again
 * when done. Available packs are opened and registered in GameAssetManager first, because the
 * asset step looks up the video bundle there and copies its files to the data folder. The counters
 * serve both steps and restart at zero in each. A pack or file that fails is logged and skipped,
 * and the chain ends by loading the main menu scene.
 */
#include "game/assets/LoadingSceneTransition.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <fstream>

#include "engine/assets/AssetDelivery.h"
#include "engine/assets/Content.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/assets/GameAssetManager.h"
#include "game/core/GameConstant.h"
#include "game/core/LoadScene.h"

namespace Assets::Scripts {

using engine::Debug;
using S = LoadingSceneState;

const char* LoadingSceneStateName(LoadingSceneState s) {
    switch (s) {
        case S::LOADING_STARTUP: return "LOADING_STARTUP";
        case S::LOADING_BUNDLES: return "LOADING_BUNDLES";
        case S::LOADING_DISCRETE: return "LOADING_DISCRETE";
        case S::LOADING_ASSETS: return "LOADING_ASSETS";
        case S::LOADING_COMPLETE: return "LOADING_COMPLETE";
        case S::LOADING_ERROR: return "LOADING_ERROR";
    }
    return "?";
}

void LoadingSceneTransition::Describe(engine::Fields& f) {
    f.Field("gameAssetManager", gameAssetManager);
    f.Field("totalItemsToLoad", totalItemsToLoad);
    f.Field("currentItemsLoaded", currentItemsLoaded);
    f.Property("loadingSceneState", [this] { return int(loadingSceneState); },
               [this](int v) { SetState(S(v)); });
    f.Operation("LoadNextScene", [this] { LoadNextScene(); });
}

void LoadingSceneTransition::Awake() {
    // There is no other source in this game: the loose content folder sits under the packs anyway.
    loadFromAssetPacks = true;
    if (!gameAssetManager) gameAssetManager.Reset(GameAssetManager::Instance());
}

void LoadingSceneTransition::Start() { SetState(S::LOADING_BUNDLES); }

void LoadingSceneTransition::SetState(LoadingSceneState s) {
    // Setting the current state again does nothing, so a step cannot be started twice by a
    // repeated call.
    if (s == loadingSceneState) return;
    // Stored before the step runs, because a step may call SetState itself: with no videos, one
    // call passes from bundles through discrete and assets to complete before it returns.
    loadingSceneState = s;
    Debug::Log(std::string("LoadingSceneTransition: ") + LoadingSceneStateName(s));
    switch (s) {
        case S::LOADING_STARTUP: break;
        case S::LOADING_BUNDLES: EnterBundles(); break;
        // Nothing is loaded in this state; it passes straight on.
        case S::LOADING_DISCRETE: SetState(S::LOADING_ASSETS); break;
        case S::LOADING_ASSETS: EnterAssets(); break;
        case S::LOADING_COMPLETE: LoadNextScene(); break;
        case S::LOADING_ERROR: Debug::LogError("LoadingSceneTransition: loading failed"); break;
    }
}

void LoadingSceneTransition::EnterBundles() {
    totalItemsToLoad = 0;
    currentItemsLoaded = 0;
    queue_.clear();
    auto* mgr = gameAssetManager.Get();
    if (!mgr) {
        Debug::LogError("Failed to find GameAssetManager");
        return;
    }
    auto& delivery = engine::IAssetDelivery::Get();
    // Fast-follow packs are queued whether or not they are downloaded; install-time and on-demand
    // packs only when they are already present, so this screen does not start a download for them.
    for (const auto& name : mgr->fastfollowAssetPackNameList) {
        queue_.push_back(name);
        ++totalItemsToLoad;
    }
    for (const auto& name : mgr->installtimeAssetPackNameList) {
        if (delivery.IsDownloaded(name)) {
            queue_.push_back(name);
            ++totalItemsToLoad;
        } else {
            Debug::Log("Install-time asset pack " + name + " is not present");
        }
    }
    for (const auto& name : mgr->ondemandAssetPackNameList)
        if (delivery.IsDownloaded(name)) {
            queue_.push_back(name);
            ++totalItemsToLoad;
        }
    routine_ = StartCoroutine(LoadBundles());
}

engine::Routine LoadingSceneTransition::LoadBundles() {
    while (!queue_.empty()) {
        // Copied, since the next line destroys the queue entry and the name is still needed after
        // the waits.
        const std::string name = queue_.front();
        queue_.pop_front();
        auto request = engine::IAssetDelivery::Get().RetrieveBundle(name);
        while (!request->isDone()) co_await engine::NextFrame{};
        // A request can finish without a failure status and still have no bundle, so both are
        // checked.
        if (request->status() == engine::AssetDeliveryStatus::Failed || !request->bundle()) {
            std::string why = engine::AssetDeliveryErrorName(request->error());
            if (!request->errorText().empty()) why += " (" + request->errorText() + ")";
            Debug::LogError("Couldn't load bundle " + name + " : " + why);
            // The failed pack is not counted. With 3 packs and 1 failure the count stops at 2, and
            // the check after the loop moves the state on.
            continue;
        }
        if (auto* mgr = gameAssetManager.Get()) mgr->AddBundle(name, request->bundle());
        ++currentItemsLoaded;
        // This starts the asset step, which resets both counters. The queue is empty by then, so
        // the loop ends, and the changed state keeps the check below from moving on a second time.
        if (currentItemsLoaded == totalItemsToLoad) SetState(S::LOADING_DISCRETE);
    }
    // A pack that would not open (or no pack at all) must not keep the player on the
    // loading screen: go on with what is open.
    if (loadingSceneState == S::LOADING_BUNDLES) SetState(S::LOADING_DISCRETE);
}

void LoadingSceneTransition::EnterAssets() {
    totalItemsToLoad = 0;
    currentItemsLoaded = 0;
    // Video cutscenes play from the data folder; their bundle's files are copied there once.
    assetReferences.clear();
    // Without a manager or an open video bundle the list stays empty and loading is complete at
    // once.
    if (auto* mgr = gameAssetManager.Get())
        if (auto videos = mgr->GetBundleForName(kVideoBundle))
            for (const auto& asset : videos->GetAllAssetNames()) assetReferences.push_back({asset, "", videos, 0, 0});
    if (assetReferences.empty()) {
        SetState(S::LOADING_COMPLETE);
        return;
    }
    totalItemsToLoad = int(assetReferences.size());
    routine_ = StartCoroutine(LoadAssetReferences());
}

engine::Routine LoadingSceneTransition::LoadAssetReferences() {
    // The coroutine walks its own copy, so a change to the member list during a wait cannot
    // invalidate the loop. The copy also holds the bundles open.
    const auto refs = assetReferences;
    for (const auto& ref : refs) {
        if (ref.bundle && ref.bundle->name() == kVideoBundle) {
            // A video is tens of megabytes: copied off the frame, the loading screen keeps drawing.
            auto copy = std::async(std::launch::async, [bundle = ref.bundle, name = ref.assetName,
                                                        dir = engine::Paths::PersistentDataPath()] {
                // Bundle pointer, name and folder are captured by value, so the worker does not
                // touch this component.
                return CopyVideoAsset(*bundle, name, dir);
            });
            // A zero wait only asks whether the copy is done, so the frame is not blocked.
            co_await engine::WaitUntil{
                [&copy] { return copy.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
            // Rethrows an exception from the worker. The returned success flag is not used, as
            // CopyVideoAsset has already logged the cause.
            copy.get();
        } else {
            LoadAssetReference(ref);
        }
        // Failed items count as well, so the total is reached with the last reference whatever
        // happened to the others.
        ++currentItemsLoaded;
        if (currentItemsLoaded == totalItemsToLoad) {
            SetState(S::LOADING_COMPLETE);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

namespace {
// Gives the file name without folder and last extension: "cutscenes/intro.mp4" becomes "intro". A
// name whose only dot comes first, such as ".intro", is kept whole.
std::string Stem(const std::string& asset) {
    std::string s = asset;
    if (auto slash = s.rfind('/'); slash != std::string::npos) s = s.substr(slash + 1);
    if (auto dot = s.rfind('.'); dot != std::string::npos && dot > 0) s.resize(dot);
    return s;
}
}  // namespace

// Returns true when the target exists, whether copied now or earlier. It runs on a worker thread,
// so it works from its arguments and must not use component state.
bool LoadingSceneTransition::CopyVideoAsset(const engine::AssetBundle& bundle, const std::string& assetName,
                                            const std::string& dataDir) {
    const std::string stem = Stem(assetName);
    // The stem comes from inside a pack and becomes part of a path, so it is checked before any
    // file is touched.
    if (!engine::Content::IsSafeName(stem)) {
        Debug::LogError("Video asset '" + assetName + "' has no usable file name");
        return false;
    }
    // The extension is replaced, not kept: "intro.mov" also lands in "intro.mp4", and two assets
    // with the same stem share one target.
    const std::string target = dataDir + "/" + stem + ".mp4";
    std::error_code ec;
    // An existing file is accepted by name alone, so a changed video in the pack does not replace
    // it.
    if (std::filesystem::exists(target, ec)) return true;
    std::string bytes;
    if (!bundle.LoadBytes(assetName, bytes)) {
        Debug::LogError("Video asset '" + assetName + "' cannot be read from bundle " + bundle.name());
        return false;
    }
    std::string why;
    // The write must be all or nothing: a half-written target would pass the exists test above on
    // every later run.
    if (!engine::WriteFileAtomic(target, bytes, &why)) {
        Debug::LogError("Video asset '" + assetName + "' cannot be written to " + target + ": " + why);
        return false;
    }
    return true;
}

// Loads one reference from its bundle, from a byte range of a file, or from the content folder, in
// that order of preference. Anything that cannot be read or decoded leaves the manager unchanged.
void LoadingSceneTransition::LoadAssetReference(const GameAssetReference& ref) {
    auto* mgr = gameAssetManager.Get();
    if (ref.bundle) {
        if (ref.bundle->name() == kVideoBundle) {
            CopyVideoAsset(*ref.bundle, ref.assetName, engine::Paths::PersistentDataPath());
            return;
        }
        std::string bytes;
        // Bundle pictures are stored with AddAsset under their stem, so newSpriteEvent does not
        // fire. Pictures from a file or the content folder go to AddSpriteAsset under their full
        // name, and it does.
        if (mgr && ref.bundle->LoadBytes(ref.assetName, bytes))
            if (auto sprite = GameAssetManager::GenerateSpriteFromRawImage(bytes))
                mgr->AddAsset(Stem(ref.assetName), sprite);
        return;
    }
    std::string bytes;
    if (!ref.fileLocation.empty()) {
        std::ifstream in(ref.fileLocation, std::ios::binary);
        if (in) {
            in.seekg(ref.offset);
            bytes.resize(size_t(ref.size));
            in.read(bytes.data(), ref.size);
            // A short read is thrown away, so a truncated picture is not passed to the decoder.
            if (in.gcount() != ref.size) bytes.clear();
        }
    } else {
        engine::Content::Read(ref.assetName, bytes);
    }
    if (mgr && !bytes.empty())
        if (auto sprite = GameAssetManager::GenerateSpriteFromRawImage(bytes)) mgr->AddSpriteAsset(ref.assetName, sprite);
}

void LoadingSceneTransition::LoadNextScene() {
    // Does nothing when no LoadScene instance exists.
    if (auto* loader = LoadScene::Instance()) loader->Load(GameConstant::SceneMainMenu);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::LoadingSceneTransition, "LoadingSceneTransition");
