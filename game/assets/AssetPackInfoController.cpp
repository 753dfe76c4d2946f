/*
 * Drives one asset pack's row as a small state machine. SetAssetPack creates the GameAssetPack;
 * each Update polls it, then uses infoStatus and the held request to choose between size and
 * button, download progress, and ready. StartDownload acts on the same infoStatus to start, retry
 * or ask for consent again. A finished bundle and the sprites made from its pictures go to
 * GameAssetManager. A download held back for Wi-Fi parks the row until the player's answer arrives
 * through PermissionResult.
 */
#include "game/assets/AssetPackInfoController.h"

#include <cmath>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/assets/GameAssetManager.h"

namespace Assets::Scripts {

using engine::AssetDeliveryStatus;
using S = AssetPackInfoStatus;

void AssetPackInfoController::Describe(engine::Fields& f) {
    f.Field("assetPackNameLabel", assetPackNameLabel);
    f.Field("assetPackStatusLabel", assetPackStatusLabel);
    f.Field("assetPackDownloadLabel", assetPackDownloadLabel);
    f.Field("assetPackDownloadButton", assetPackDownloadButton);
    f.Field("waitingOnPermissionResult", waitingOnPermissionResult);
    f.Property("infoStatus", [this] { return int(infoStatus); }, [this](int v) { infoStatus = S(v); });
    f.Operation("SetAssetPack", [this](std::string name, bool single) { SetAssetPack(name, single); });
    f.Operation("StartDownload", [this] { StartDownload(); });
    f.Operation("SetReady", [this] { SetReady(); });
    f.Operation("PermissionResult", [this](bool allow) { PermissionResult(allow); });
}

std::string AssetPackInfoController::DownloadLabel(int64_t bytes) {
    const double mib = double(bytes) / 1048576.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", std::round(mib * 10.0) / 10.0);
    std::string n = buf;
    // Whole numbers lose their decimal: 5242880 bytes print as "5.0" and become "Download 5 MB".
    if (n.size() > 2 && n.compare(n.size() - 2, 2, ".0") == 0) n.resize(n.size() - 2);
    return "Download " + n + " MB";
}

void AssetPackInfoController::Awake() {
    infoStatus = S::PACKSTATUS_PENDING;
    // Without a manager the row still downloads and turns ready, but the bundle is not registered
    // anywhere.
    if (auto* go = engine::GameObject::Find("GameAssetManager")) manager_.Reset(go->GetComponent<GameAssetManager>());
    if (!manager_) engine::Debug::LogError("Failed to find GameAssetManager");
}

void AssetPackInfoController::SetStatusText(const std::string& s) {
    if (auto* t = assetPackStatusLabel.Get()) t->SetText(s);
}

void AssetPackInfoController::ShowButton(bool show) {
    if (auto* b = assetPackDownloadButton.Get()) b->gameObject()->SetActive(show);
}

void AssetPackInfoController::SetAssetPack(const std::string& name, bool single) {
    pack_ = std::make_unique<GameAssetPack>();
    pack_->InitializeAssetPack(name, single);
    if (auto* t = assetPackNameLabel.Get()) t->SetText(name);
    SetStatusText("Pending");
    ShowButton(false);
    // Run at once, so a size that is already known, or a pack already on disk, shows without
    // waiting for the next frame.
    Update();
}

void AssetPackInfoController::Update() {
    if (!pack_) return;
    pack_->Poll();
    // Tested before IsDownloadActive because the request is still held while it waits for Wi-Fi;
    // the other order would put the row back to downloading and drop the question.
    if (infoStatus == S::PACKSTATUS_NEEDS_PERMISSION) {
        if (waitingOnPermissionResult && !pack_->isCellularConfirmationActive) {
            waitingOnPermissionResult = false;
            PermissionResult(pack_->didApproveCellularData);
        }
    } else if (pack_->IsDownloadActive()) {
        // Comes before the IsDownloaded test so that a bundle which has just arrived is collected
        // and registered before the row turns ready.
        UpdateDownloading();
    } else if (pack_->IsDownloaded()) {
        if (infoStatus != S::PACKSTATUS_READY) SetReady();
    } else if (infoStatus == S::PACKSTATUS_PENDING) {
        UpdatePending();
    }
}

void AssetPackInfoController::UpdatePending() {
    // The size query answers later, so the row stays pending and is tried again each frame until
    // the size is valid.
    if (!pack_->isAssetPackSizeValid) return;
    SetStatusText("Needs Download");
    if (auto* t = assetPackDownloadLabel.Get()) t->SetText(DownloadLabel(pack_->assetPackSize));
    ShowButton(true);
    infoStatus = S::PACKSTATUS_NEEDS_DOWNLOAD;
}

void AssetPackInfoController::ShowDownloading() {
    SetStatusText("Downloading");
    ShowButton(false);
    infoStatus = S::PACKSTATUS_DOWNLOADING;
    downloadingShown_ = true;
}

void AssetPackInfoController::UpdateDownloading() {
    if (infoStatus != S::PACKSTATUS_DOWNLOADING) ShowDownloading();
    switch (pack_->GetStatus()) {
        case AssetDeliveryStatus::Pending:
        case AssetDeliveryStatus::Retrieving: {
            // The fraction is cut, not rounded: 0.456 shows as 45%.
            const int pct = int(pack_->GetDownloadProgress() * 100.f);
            SetStatusText("Downloading " + std::to_string(pct) + "%");
            break;
        }
        case AssetDeliveryStatus::Available:
        case AssetDeliveryStatus::Loaded:
            if (pack_->isSingleBundlePack) {
                // Taking the bundle also releases the request, so IsDownloadActive turns false and
                // this case does not run again for the same download.
                auto bundle = pack_->FinishBundleDownload();
                if (manager_ && bundle) {
                    manager_->AddBundle(pack_->assetPackName, bundle);
                    // Pictures in the pack become sprites; other files stay readable from the bundle.
                    for (const auto& asset : bundle->GetAllAssetNames()) {
                        const auto dot = asset.rfind('.');
                        const std::string ext = dot == std::string::npos ? "" : asset.substr(dot);
                        // The comparison is case-sensitive and includes the dot, so "a.png" is
                        // taken and "a.PNG" is not.
                        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") continue;
                        std::string bytes;
                        if (!bundle->LoadBytes(asset, bytes)) continue;
                        if (auto sprite = GameAssetManager::GenerateSpriteFromRawImage(bytes))
                            manager_->AddSpriteAsset(asset, sprite);
                    }
                }
                SetReady();
            }
            break;
        case AssetDeliveryStatus::Loading:
            SetStatusText("Loading");
            break;
        case AssetDeliveryStatus::Failed:
            SetStatusText(std::string("Error : ") + engine::AssetDeliveryErrorName(pack_->GetError()));
            // The failed request stays held until a retry, so this case runs every frame; the flag
            // limits the log to one line per attempt.
            if (!failureLogged_) {
                failureLogged_ = true;
                const std::string why = pack_->GetErrorText();
                engine::Debug::LogError(why.empty() ? "asset pack \"" + pack_->assetPackName + "\" failed" : why);
            }
            // A failed request can be tried again from the button.
            ShowButton(true);
            break;
        case AssetDeliveryStatus::WaitingForWifi:
            infoStatus = S::PACKSTATUS_NEEDS_PERMISSION;
            // Set before asking, since Update only takes an answer while this flag is up.
            waitingOnPermissionResult = true;
            pack_->RequestCellularDataDownload();
            break;
    }
}

void AssetPackInfoController::StartDownload() {
    if (!pack_) return;
    if (infoStatus == S::PACKSTATUS_NEEDS_DOWNLOAD) {
        pack_->StartDownload();
        ShowDownloading();
    } else if (infoStatus == S::PACKSTATUS_DOWNLOADING && pack_->GetStatus() == AssetDeliveryStatus::Failed) {
        // GameAssetPack::StartDownload does nothing while a request is held, so the failed one
        // must be released first, whichever kind it is.
        pack_->FinishBundleDownload();
        pack_->FinishPackDownload();
        pack_->StartDownload();
        failureLogged_ = false;
        ShowDownloading();
    } else if (infoStatus == S::PACKSTATUS_NEEDS_PERMISSION && !waitingOnPermissionResult) {
        // Reached after a refusal: the held request is kept and only the question is asked again.
        waitingOnPermissionResult = true;
        pack_->RequestCellularDataDownload();
    }
}

void AssetPackInfoController::PermissionResult(bool allow) {
    if (allow) {
        ShowDownloading();
        return;
    }
    // A refusal brings back the size label and the button. UpdatePending also sets the
    // needs-download state, so the permission state has to be written after it; otherwise the next
    // press would go to the start branch, where the held request blocks it.
    UpdatePending();
    infoStatus = S::PACKSTATUS_NEEDS_PERMISSION;
}

void AssetPackInfoController::SetReady() {
    infoStatus = S::PACKSTATUS_READY;
    SetStatusText("Ready");
    ShowButton(false);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::AssetPackInfoController, "AssetPackInfoController");
