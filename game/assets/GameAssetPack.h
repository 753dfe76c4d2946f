#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/AssetDelivery.h"

namespace Assets::Scripts {

// One pack's requests to the delivery service.
class GameAssetPack {
public:
    std::string assetPackName;
    int64_t assetPackSize = 0;
    bool isSingleBundlePack = false;
    bool isAssetPackSizeValid = false;
    bool isCellularConfirmationActive = false;
    bool didApproveCellularData = false;

    void InitializeAssetPack(const std::string& name, bool isSingleBundlePack);
    void StartDownload();
    bool IsDownloaded() const;
    bool IsDownloadActive() const { return bundleRequest_ || packRequest_; }
    engine::AssetDeliveryStatus GetStatus() const;
    engine::AssetDeliveryError GetError() const;
    float GetDownloadProgress() const;
    // The service's own words on a failure (names the pack and the cause).
    std::string GetErrorText() const;
    std::shared_ptr<engine::AssetBundle> FinishBundleDownload();
    std::shared_ptr<engine::AssetDeliveryRequest> FinishPackDownload();
    void RequestCellularDataDownload();

    // Picks up the answers of the size query and the confirmation dialog; the row calls it every frame.
    void Poll();

private:
    const engine::AssetDeliveryRequest* Current() const;
    std::shared_ptr<engine::AssetDeliveryRequest> bundleRequest_, packRequest_;
    std::shared_ptr<engine::AssetPackSizeRequest> sizeRequest_;
    std::shared_ptr<engine::CellularConfirmationRequest> confirmation_;
    bool confirmationApproved_ = false;
};

}  // namespace Assets::Scripts
