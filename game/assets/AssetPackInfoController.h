/*
 * Declares the component behind one asset pack row, together with the states it moves through. The
 * labels and button are references to other objects and may be unset, while the row owns its
 * GameAssetPack and creates it in SetAssetPack; until then Update and StartDownload do nothing.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/assets/GameAssetPack.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace Assets::Scripts {

class GameAssetManager;

// The infoStatus property exposes these as integers, so changing a number changes its meaning for
// whoever reads or writes the property.
enum class AssetPackInfoStatus {
    PACKSTATUS_PENDING = 0,
    PACKSTATUS_NEEDS_DOWNLOAD = 1,
    PACKSTATUS_NEEDS_PERMISSION = 2,
    PACKSTATUS_DOWNLOADING = 3,
    PACKSTATUS_READY = 4,
    PACKSTATUS_ERROR = 5,
};

// One pack's status row: name, state, size and a download button.
class AssetPackInfoController : public engine::Component {
public:
    engine::Ref<engine::Text> assetPackNameLabel;
    engine::Ref<engine::Text> assetPackStatusLabel;
    engine::Ref<engine::Text> assetPackDownloadLabel;
    engine::Ref<engine::Button> assetPackDownloadButton;
    AssetPackInfoStatus infoStatus = AssetPackInfoStatus::PACKSTATUS_PENDING;
    bool waitingOnPermissionResult = false;

    void Awake() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

    void SetAssetPack(const std::string& name, bool isSingleBundlePack);
    void StartDownload();
    void SetReady();
    void PermissionResult(bool allow);

    // Null until SetAssetPack has run; a later SetAssetPack destroys the old object, so do not
    // keep the pointer.
    GameAssetPack* assetPack() { return pack_.get(); }
    // "Download 5.5 MB" for 5 767 168 bytes: MiB with at most one decimal.
    static std::string DownloadLabel(int64_t bytes);

private:
    void UpdatePending();
    void UpdateDownloading();
    void ShowDownloading();
    void SetStatusText(const std::string& s);
    void ShowButton(bool show);
    std::unique_ptr<GameAssetPack> pack_;
    engine::Ref<GameAssetManager> manager_;
    bool downloadingShown_ = false;
    bool failureLogged_ = false;
};

}  // namespace Assets::Scripts
