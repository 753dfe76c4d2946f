/*
 * Runs a video file as a cutscene. OnEnable checks the name and builds the path, PlayStreamingClip
 * points the player at it, and the Playing routine waits for the video to be prepared and to stop.
 * A bad name, a missing player, a file that fails to prepare and a normal end all come to Finish,
 * which sets finished_ and switches the cutscene's object off.
 */
#include "game/cutscenes/LoadVideoCutscene.h"

#include "engine/assets/Content.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/video/VideoPlayer.h"
#include "game/cutscenes/CutSceneManager.h"

WM_REGISTER_COMPONENT(Assets::Scripts::LoadVideoCutscene, "LoadVideoCutscene");

namespace Assets::Scripts {

void LoadVideoCutscene::Describe(engine::Fields& f) {
    f.Field("videoComponent", videoComponent);
    f.Field("videoName", videoName);
    f.Field("objectCutScene", objectCutScene);
    f.Operation("PlayStreamingClip", [this](std::string file) { PlayStreamingClip(file); });
}

void LoadVideoCutscene::OnEnable() {
    finished_ = false;
    // The name is joined to a folder: a path in it would reach outside.
    if (!engine::Content::IsSafeName(videoName)) {
        engine::Debug::LogError("Video cutscene: '" + videoName +
                                "' is not a file name; finishing the cutscene");
        Finish();
        return;
    }
    const std::string path = engine::Paths::PersistentDataPath() + "/" + videoName;
    PlayStreamingClip(path);
    engine::Debug::Log("Path Persistent Load: ++++" + path);
}

void LoadVideoCutscene::PlayStreamingClip(const std::string& videoFile) {
    engine::VideoPlayer* vp = videoComponent.Get();
    if (!vp) {
        engine::Debug::LogError("Video cutscene: " + gameObject()->name +
                                " has no video player; finishing the cutscene");
        Finish();
        return;
    }
    vp->Stop();
    vp->url = videoFile;
    vp->isLooping = false;
    // A second call replaces the clip. The earlier routine has to stop, or it would reach Finish
    // too and end the cutscene twice.
    if (routine_) StopCoroutine(routine_);
    routine_ = StartCoroutine(Playing());
}

engine::Routine LoadVideoCutscene::Playing() {
    engine::VideoPlayer* vp = videoComponent.Get();
    // One sound track, sent to the player's own source.
    vp->SetTargetAudioSource(0, vp->GetComponent<engine::AudioSource>());
    vp->EnableAudioTrack(0, true);
    // The waits below hold this Ref and not the raw pointer, so they can test after each frame
    // whether the player still exists.
    engine::Ref<engine::VideoPlayer> player(vp);
    co_await engine::WaitUntil([player] { return player && player->gameObject()->activeInHierarchy(); });
    player->Prepare();
    // A file that cannot be played never becomes prepared: finish as if it had played
    // rather than leave the game in the cutscene for good.
    co_await engine::WaitUntil(
        [player] { return !player || player->isPrepared() || !player->lastError().empty(); });
    if (!player || !player->isPrepared()) {
        engine::Debug::LogError("Video cutscene: " + videoName + " could not be played; going on without it");
    } else {
        co_await engine::WaitWhile([player] { return player && player->isPlaying(); });
    }
    // This routine is at its end, so its handle is dropped before Finish and a later
    // PlayStreamingClip has nothing to stop.
    routine_ = {};
    Finish();
}

void LoadVideoCutscene::Finish() {
    finished_ = true;
    if (engine::GameObject* o = objectCutScene.Get()) o->SetActive(false);
    // Matches anywhere in the name: "ending_beta_cutscene.mp4" goes on to the wake-up, also when
    // the video failed.
    if (videoName.find("ending_beta_cutscene") != std::string::npos) {
        if (CutSceneManager* m = CutSceneManager::Instance())
            m->PlayCutSceneWakeUp();
        else
            engine::Debug::LogError("Video cutscene: no cutscene manager to play the wake-up");
    }
}

}  // namespace Assets::Scripts
