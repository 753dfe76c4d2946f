#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class Fields;

enum class AssetDeliveryStatus { Pending, Retrieving, Available, Loading, Loaded, Failed, WaitingForWifi };
enum class AssetDeliveryError {
    NoError,
    PackUnavailable,
    NetworkError,
    ChecksumMismatch,
    InsufficientStorage,
    InternalError
};
const char* AssetDeliveryErrorName(AssetDeliveryError e);

// One mounted pack seen as a bundle: its asset names and their bytes.
class AssetBundle {
public:
    explicit AssetBundle(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::vector<std::string> GetAllAssetNames() const;
    bool LoadBytes(const std::string& asset, std::string& bytes) const;

private:
    std::string name_;
};

// A request the service answers over time; read on the main thread every frame.
class AssetDeliveryRequest {
public:
    AssetDeliveryStatus status() const { return status_.load(); }
    AssetDeliveryError error() const { return error_.load(); }
    float progress() const { return progress_.load(); }
    bool isDone() const {
        auto s = status();
        return s == AssetDeliveryStatus::Loaded || s == AssetDeliveryStatus::Available ||
               s == AssetDeliveryStatus::Failed;
    }
    std::shared_ptr<AssetBundle> bundle() const {
        std::lock_guard<std::mutex> l(m_);
        return bundle_;
    }
    std::string errorText() const {
        std::lock_guard<std::mutex> l(m_);
        return errorText_;
    }

    // For providers.
    void SetStatus(AssetDeliveryStatus s) { status_ = s; }
    void SetProgress(float p) { progress_ = p; }
    void Fail(AssetDeliveryError e, std::string why);
    void Finish(std::shared_ptr<AssetBundle> b, AssetDeliveryStatus s);

private:
    std::atomic<AssetDeliveryStatus> status_{AssetDeliveryStatus::Pending};
    std::atomic<AssetDeliveryError> error_{AssetDeliveryError::NoError};
    std::atomic<float> progress_{0.f};
    mutable std::mutex m_;
    std::shared_ptr<AssetBundle> bundle_;
    std::string errorText_;
};

struct AssetPackSizeRequest {
    std::atomic<bool> done{false};
    std::atomic<int64_t> size{0};
    std::atomic<AssetDeliveryError> error{AssetDeliveryError::NoError};
};

struct CellularConfirmationRequest {
    std::atomic<bool> done{false};
    std::atomic<bool> approved{false};
    std::atomic<AssetDeliveryError> error{AssetDeliveryError::NoError};
};

// The asset-pack delivery service the game talks to.
class IAssetDelivery {
public:
    virtual ~IAssetDelivery() = default;
    virtual bool IsDownloaded(const std::string& pack) = 0;
    virtual std::shared_ptr<AssetDeliveryRequest> RetrieveBundle(const std::string& pack) = 0;
    virtual std::shared_ptr<AssetDeliveryRequest> RetrievePack(const std::string& pack) = 0;
    virtual std::shared_ptr<AssetPackSizeRequest> GetDownloadSize(const std::string& pack) = 0;
    virtual std::shared_ptr<CellularConfirmationRequest> ShowCellularDataConfirmation() = 0;

    static IAssetDelivery& Get();
    // Replaces the provider (tests, another store); null puts the local one back.
    static void SetProvider(std::unique_ptr<IAssetDelivery> provider);
};

// Where fast-follow and on-demand packs come from (content/config/AssetPackSource.json):
// a folder or an http(s) address holding the packs' files, and how hard to try.
struct AssetPackSourceConfig {
    static constexpr const char* kAssetType = "AssetPackSource";
    std::string url;           // empty: the "source" folder beside the install-time packs
    int attempts = 4;          // tries per download before it is reported failed
    float retryDelay = 0.5f;   // seconds before the second try, doubled after each
    int connectTimeout = 10;   // seconds
    int stallTimeout = 30;     // seconds without a byte before a connection is dropped
    void Describe(Fields& f);
};

// Packs listed in a "packs.json" manifest: {"packs": [{"name", "file", "size", "sha256"}]}.
// Install-time packs sit in the install folder beside the game; the others are fetched
// from the source (a folder, or an http(s) address) into the download folder (data/packs)
// with progress, then verified and mounted. The install manifest's "remote" list names
// the fetched packs with their checksums, so a server cannot swap one; without it the
// source folder's own packs.json is used. Desktops have no metered network, so no
// request waits for Wi-Fi.
class LocalAssetDelivery : public IAssetDelivery {
public:
    struct Entry {
        std::string name, file, sha256;
        std::string mode;  // "install-time", "fast-follow", "on-demand" (may be empty)
        int64_t size = 0;
    };
    // An empty sourceDir is looked up when first needed (SourceDir), so a source
    // named by a config asset inside an install-time pack is found once that is mounted.
    LocalAssetDelivery(std::string installDir, std::string sourceDir, std::string downloadDir);
    ~LocalAssetDelivery() override;

    bool IsDownloaded(const std::string& pack) override;
    std::shared_ptr<AssetDeliveryRequest> RetrieveBundle(const std::string& pack) override;
    std::shared_ptr<AssetDeliveryRequest> RetrievePack(const std::string& pack) override;
    std::shared_ptr<AssetPackSizeRequest> GetDownloadSize(const std::string& pack) override;
    std::shared_ptr<CellularConfirmationRequest> ShowCellularDataConfirmation() override;

    // Mounts every pack already on this machine (install folder and fetched copies), so
    // the first scene's reads find them; a damaged one is logged by name and skipped.
    // Fast-follow packs not yet here start downloading in the background, as they would
    // right after an install; each is mounted when it arrives.
    int MountPresent();

    // Waits for every copy in flight (tests, shutdown).
    void Join();
    // Bytes copied per step; small values make progress visible in tests.
    void SetChunkSize(size_t bytes) { chunk_ = bytes; }
    // Tries and timeouts for downloads; a source looked up from the config asset takes its values.
    void SetSourceConfig(const AssetPackSourceConfig& c) { config_ = c; }
    // The folder or http(s) address fetched packs come from (empty: none).
    const std::string& SourceDir();

    // The "packs" list (or another key's) of DIR/packs.json.
    static std::vector<Entry> ReadManifest(const std::string& dir, const char* key = "packs");
    // The entries of a manifest's text; malformed ones are logged (naming origin) and left out.
    static std::vector<Entry> ParseManifest(const std::string& text, const char* key, const std::string& origin);
    static std::string DefaultInstallDir();

private:
    void CopyFromFolder(AssetDeliveryRequest& req, const Entry& src, const std::string& pack);
    void Download(AssetDeliveryRequest& req, const Entry& src, const std::string& pack);
    const Entry* Find(const std::vector<Entry>& list, const std::string& pack) const;
    std::string LocalPath(const std::string& pack, const Entry** entry);
    void Fetch(std::shared_ptr<AssetDeliveryRequest> req, std::string pack, bool mount);
    // Mounts, hashing the file only when it changed since it last matched its listing.
    bool MountChecked(const std::string& pack, const std::string& path, const std::string& sha256, std::string* why,
                      bool justHashed = false);
    void SaveStampsLocked();
    std::mutex stampMutex_;
    Value stamps_;
    bool stampsLoaded_ = false, stampsDirty_ = false, deferStamps_ = false;
    std::string installDir_, sourceDir_, downloadDir_;
    std::vector<Entry> installed_, source_;
    bool sourceResolved_ = false, pinned_ = false;
    AssetPackSourceConfig config_;
    std::atomic<bool> stopping_{false};
    std::mutex m_;
    struct Job {
        std::thread thread;
        std::shared_ptr<AssetDeliveryRequest> request;
    };
    std::vector<Job> threads_;
    std::vector<std::pair<std::string, std::shared_ptr<AssetDeliveryRequest>>> active_;
    size_t chunk_ = 1 << 20;
};

}  // namespace engine
