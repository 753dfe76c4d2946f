/*
 * Wraps the delivery service for one pack: size query, download and the mobile data question.
 * Requests are held as members and answer over time; Poll turns finished size and consent requests
 * into public fields, while the status getters read the current download directly. A download
 * counts as active from StartDownload until a Finish call releases it, even when it has already
 * succeeded or failed.
 */
#include "game/assets/GameAssetPack.h"

#include "engine/core/Log.h"

namespace Assets::Scripts {

using engine::AssetDeliveryError;
using engine::AssetDeliveryStatus;
using engine::IAssetDelivery;

void GameAssetPack::InitializeAssetPack(const std::string& name, bool single) {
    assetPackName = name;
    isSingleBundlePack = single;
    sizeRequest_ = IAssetDelivery::Get().GetDownloadSize(name);
    // Picks up an answer that is ready at once, without waiting a frame.
    Poll();
}

// The size query and the confirmation dialog answer over time; this picks up their answers.
void GameAssetPack::Poll() {
    if (sizeRequest_ && sizeRequest_->done) {
        if (sizeRequest_->error == AssetDeliveryError::NoError) {
            assetPackSize = sizeRequest_->size;
            isAssetPackSizeValid = true;
        } else {
            engine::Debug::LogError("Error getting download size for " + assetPackName + ": " +
                                    engine::AssetDeliveryErrorName(sizeRequest_->error));
        }
        // Released after success and failure alike, so the answer is handled once; after an error
        // the size stays invalid and is not asked for again.
        sizeRequest_.reset();
    }
    if (confirmation_ && confirmation_->done) {
        // Approved: wait until the request is no longer held back for Wi-Fi.
        confirmationApproved_ = confirmation_->error == AssetDeliveryError::NoError && confirmation_->approved;
        // A refusal or an error in the dialog ends the question with didApproveCellularData still
        // false.
        if (!confirmationApproved_) {
            confirmation_.reset();
            isCellularConfirmationActive = false;
        } else if (GetStatus() != AssetDeliveryStatus::WaitingForWifi) {
            // Until the status leaves WaitingForWifi the confirmation is kept and checked again on
            // every Poll. Reporting approval earlier would let the row resume, see the same status
            // and ask again.
            didApproveCellularData = true;
            confirmation_.reset();
            isCellularConfirmationActive = false;
        }
    }
}

void GameAssetPack::StartDownload() {
    // A failed request blocks this too, so release it with the Finish calls before a retry.
    if (IsDownloadActive()) return;
    if (isSingleBundlePack) bundleRequest_ = IAssetDelivery::Get().RetrieveBundle(assetPackName);
    else packRequest_ = IAssetDelivery::Get().RetrievePack(assetPackName);
}

bool GameAssetPack::IsDownloaded() const { return IAssetDelivery::Get().IsDownloaded(assetPackName); }

const engine::AssetDeliveryRequest* GameAssetPack::Current() const {
    if (bundleRequest_) return bundleRequest_.get();
    return packRequest_.get();
}

AssetDeliveryStatus GameAssetPack::GetStatus() const {
    auto* r = Current();
    // No request reads as Pending, the same as one that has not begun; use IsDownloadActive to
    // tell them apart.
    return r ? r->status() : AssetDeliveryStatus::Pending;
}

AssetDeliveryError GameAssetPack::GetError() const {
    auto* r = Current();
    return r ? r->error() : AssetDeliveryError::NoError;
}

float GameAssetPack::GetDownloadProgress() const {
    auto* r = Current();
    return r ? r->progress() : 0.f;
}

std::string GameAssetPack::GetErrorText() const {
    auto* r = Current();
    return r ? r->errorText() : std::string();
}

std::shared_ptr<engine::AssetBundle> GameAssetPack::FinishBundleDownload() {
    // The bundle is read before the request is dropped; null when there was no request or it has
    // no bundle.
    auto b = bundleRequest_ ? bundleRequest_->bundle() : nullptr;
    bundleRequest_.reset();
    return b;
}

std::shared_ptr<engine::AssetDeliveryRequest> GameAssetPack::FinishPackDownload() {
    auto r = packRequest_;
    packRequest_.reset();
    return r;
}

void GameAssetPack::RequestCellularDataDownload() {
    if (isCellularConfirmationActive) return;
    isCellularConfirmationActive = true;
    // Cleared so that an earlier approval does not answer the new question.
    didApproveCellularData = false;
    confirmation_ = IAssetDelivery::Get().ShowCellularDataConfirmation();
    Poll();
}

}  // namespace Assets::Scripts
