#include "engine/assets/AssetDelivery.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetPacks.h"
#include "engine/core/Log.h"
#include "engine/core/Sha256.h"
#include "engine/core/Value.h"
#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

namespace engine {

const char* AssetDeliveryErrorName(AssetDeliveryError e) {
    switch (e) {
        case AssetDeliveryError::NoError: return "NoError";
        case AssetDeliveryError::PackUnavailable: return "PackUnavailable";
        case AssetDeliveryError::NetworkError: return "NetworkError";
        case AssetDeliveryError::ChecksumMismatch: return "ChecksumMismatch";
        case AssetDeliveryError::InsufficientStorage: return "InsufficientStorage";
        case AssetDeliveryError::InternalError: return "InternalError";
    }
    return "InternalError";
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const { return AssetPacks::List(name_); }
bool AssetBundle::LoadBytes(const std::string& asset, std::string& bytes) const {
    return AssetPacks::Read(name_, asset, bytes);
}

void AssetDeliveryRequest::Fail(AssetDeliveryError e, std::string why) {
    {
        std::lock_guard<std::mutex> l(m_);
        errorText_ = std::move(why);
    }
    error_ = e;
    status_ = AssetDeliveryStatus::Failed;
}

void AssetDeliveryRequest::Finish(std::shared_ptr<AssetBundle> b, AssetDeliveryStatus s) {
    {
        std::lock_guard<std::mutex> l(m_);
        bundle_ = std::move(b);
    }
    progress_ = 1.f;
    status_ = s;
}

namespace {
std::unique_ptr<IAssetDelivery>& Provider() {
    static std::unique_ptr<IAssetDelivery> p;
    return p;
}
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

IAssetDelivery& IAssetDelivery::Get() {
    auto& p = Provider();
    if (!p)
        p = std::make_unique<LocalAssetDelivery>(LocalAssetDelivery::DefaultInstallDir(),
                                                 LocalAssetDelivery::DefaultSourceDir(),
                                                 Paths::PersistentDataPath() + "/packs");
    return *p;
}

void IAssetDelivery::SetProvider(std::unique_ptr<IAssetDelivery> provider) { Provider() = std::move(provider); }

std::string LocalAssetDelivery::DefaultInstallDir() { return Env("WRAITHMOOR_PACKS"); }
std::string LocalAssetDelivery::DefaultSourceDir() {
    std::string s = Env("WRAITHMOOR_PACK_SOURCE");
    if (s.empty() && !DefaultInstallDir().empty()) s = DefaultInstallDir() + "/source";
    return s;
}

std::vector<LocalAssetDelivery::Entry> LocalAssetDelivery::ReadManifest(const std::string& dir) {
    std::vector<Entry> out;
    if (dir.empty()) return out;
    std::string text;
    if (!ReadTextFile(dir + "/packs.json", text)) return out;
    try {
        Value v = Value::Parse(text);
        const Value& packs = v["packs"];
        for (size_t i = 0; packs.IsArray() && i < packs.size(); ++i) {
            Entry e;
            e.name = packs[i]["name"].AsString();
            e.file = packs[i].Has("file") ? packs[i]["file"].AsString() : e.name + ".zip";
            e.sha256 = packs[i].Has("sha256") ? packs[i]["sha256"].AsString() : "";
            e.size = packs[i].Has("size") ? packs[i]["size"].AsInt() : 0;
            if (!AssetPacks::IsSafeEntry(e.file) || e.file.find('/') != std::string::npos) {
                Debug::LogError(dir + "/packs.json: pack file \"" + e.file + "\" is not a plain file name");
                continue;
            }
            out.push_back(std::move(e));
        }
    } catch (const std::exception& ex) {
        Debug::LogError(dir + "/packs.json: " + ex.what());
    }
    return out;
}

LocalAssetDelivery::LocalAssetDelivery(std::string installDir, std::string sourceDir, std::string downloadDir)
    : installDir_(std::move(installDir)), sourceDir_(std::move(sourceDir)), downloadDir_(std::move(downloadDir)) {
    installed_ = ReadManifest(installDir_);
    source_ = ReadManifest(sourceDir_);
}

LocalAssetDelivery::~LocalAssetDelivery() { Join(); }

void LocalAssetDelivery::Join() {
    std::vector<std::thread> t;
    {
        std::lock_guard<std::mutex> l(m_);
        t.swap(threads_);
    }
    for (auto& th : t)
        if (th.joinable()) th.join();
}

const LocalAssetDelivery::Entry* LocalAssetDelivery::Find(const std::vector<Entry>& list,
                                                          const std::string& pack) const {
    for (const auto& e : list)
        if (e.name == pack) return &e;
    return nullptr;
}

// The pack's file on this machine (install folder, then fetched copies), or empty.
std::string LocalAssetDelivery::LocalPath(const std::string& pack, const Entry** entry) {
    std::error_code ec;
    if (const Entry* e = Find(installed_, pack)) {
        std::string p = installDir_ + "/" + e->file;
        if (fs::is_regular_file(p, ec)) {
            *entry = e;
            return p;
        }
    }
    if (const Entry* e = Find(source_, pack)) {
        std::string p = downloadDir_ + "/" + e->file;
        if (fs::is_regular_file(p, ec)) {
            *entry = e;
            return p;
        }
    }
    return {};
}

bool LocalAssetDelivery::IsDownloaded(const std::string& pack) {
    if (AssetPacks::IsMounted(pack)) return true;
    const Entry* e = nullptr;
    return !LocalPath(pack, &e).empty();
}

std::shared_ptr<AssetDeliveryRequest> LocalAssetDelivery::RetrieveBundle(const std::string& pack) {
    std::lock_guard<std::mutex> l(m_);
    for (auto& [name, r] : active_)
        if (name == pack && !r->isDone()) return r;
    auto req = std::make_shared<AssetDeliveryRequest>();
    active_.emplace_back(pack, req);
    if (AssetPacks::IsMounted(pack)) {
        req->Finish(std::make_shared<AssetBundle>(pack), AssetDeliveryStatus::Loaded);
        return req;
    }
    req->SetStatus(AssetDeliveryStatus::Retrieving);
    threads_.emplace_back([this, req, pack] { Fetch(req, pack, true); });
    return req;
}

namespace {
std::string StampKey(const std::string& path, const std::string& sha) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return {};
    const auto time = fs::last_write_time(path, ec).time_since_epoch().count();
    if (ec) return {};
    return std::to_string(size) + ":" + std::to_string(time) + ":" + sha;
}
}  // namespace

// Hashing every pack at every start costs more than the rest of start-up; a pack whose
// size and time are those it had when it last matched its checksum is trusted.
bool LocalAssetDelivery::MountChecked(const std::string& pack, const std::string& path, const std::string& sha256,
                                      std::string* why) {
    const std::string stampFile = downloadDir_ + "/verified.json";
    const std::string key = sha256.empty() ? "" : StampKey(path, sha256);
    bool known = false;
    Value stamps = Value::Parse("{}");
    {
        std::lock_guard<std::mutex> l(stampMutex_);
        std::string text;
        if (ReadTextFile(stampFile, text)) try {
                stamps = Value::Parse(text);
            } catch (...) {
            }
        if (!stamps.IsObject()) stamps = Value::Parse("{}");
        const Value* v = stamps.Find(path);
        known = !key.empty() && v && v->IsString() && v->AsString() == key;
    }
    if (!AssetPacks::Mount(pack, path, known ? "" : sha256, why)) return false;
    if (!known && !key.empty()) {
        std::lock_guard<std::mutex> l(stampMutex_);
        stamps.Set(path, Value(key));
        MakeDirectories(downloadDir_);
        WriteFileAtomic(stampFile, stamps.Dump(1));
    }
    return true;
}

int LocalAssetDelivery::MountPresent() {
    int mounted = 0;
    std::vector<std::string> names;
    for (const auto& e : installed_) names.push_back(e.name);
    for (const auto& e : source_) names.push_back(e.name);
    for (const auto& name : names) {
        const Entry* e = nullptr;
        const std::string path = LocalPath(name, &e);
        if (path.empty() || AssetPacks::IsMounted(name)) continue;
        std::string why;
        if (MountChecked(name, path, e->sha256, &why)) ++mounted;
        else Debug::LogError(why);
    }
    Debug::Log("Asset packs: " + std::to_string(mounted) + " mounted from " + installDir_);
    return mounted;
}

std::shared_ptr<AssetDeliveryRequest> LocalAssetDelivery::RetrievePack(const std::string& pack) {
    return RetrieveBundle(pack);
}

std::shared_ptr<AssetPackSizeRequest> LocalAssetDelivery::GetDownloadSize(const std::string& pack) {
    auto r = std::make_shared<AssetPackSizeRequest>();
    const Entry* e = Find(source_, pack);
    if (!e) e = Find(installed_, pack);
    if (e) r->size = e->size;
    else r->error = AssetDeliveryError::PackUnavailable;
    r->done = true;
    return r;
}

std::shared_ptr<CellularConfirmationRequest> LocalAssetDelivery::ShowCellularDataConfirmation() {
    // Nothing to confirm on a desktop connection.
    auto r = std::make_shared<CellularConfirmationRequest>();
    r->approved = true;
    r->done = true;
    return r;
}

void LocalAssetDelivery::Fetch(std::shared_ptr<AssetDeliveryRequest> req, std::string pack, bool) {
    const Entry* entry = nullptr;
    std::string path = LocalPath(pack, &entry);
    if (path.empty()) {
        const Entry* src = Find(source_, pack);
        if (!src) {
            req->Fail(AssetDeliveryError::PackUnavailable, "asset pack \"" + pack + "\" is not offered by any source");
            return;
        }
        std::ifstream in(sourceDir_ + "/" + src->file, std::ios::binary);
        if (!in) {
            req->Fail(AssetDeliveryError::NetworkError, "asset pack \"" + pack + "\": the source cannot be read");
            return;
        }
        MakeDirectories(downloadDir_);
        const std::string part = downloadDir_ + "/" + src->file + ".part";
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) {
            req->Fail(AssetDeliveryError::InsufficientStorage, "asset pack \"" + pack + "\": cannot write " + part);
            return;
        }
        std::error_code ec;
        const auto total = fs::file_size(sourceDir_ + "/" + src->file, ec);
        std::vector<char> buf(chunk_ ? chunk_ : 1);
        Sha256 sha;
        uint64_t done = 0;
        while (in) {
            in.read(buf.data(), std::streamsize(buf.size()));
            auto n = in.gcount();
            if (n <= 0) break;
            out.write(buf.data(), n);
            sha.Update(buf.data(), size_t(n));
            done += uint64_t(n);
            if (!ec && total) req->SetProgress(float(double(done) / double(total)));
        }
        out.close();
        if (!out) {
            fs::remove(part, ec);
            req->Fail(AssetDeliveryError::InsufficientStorage, "asset pack \"" + pack + "\": cannot write " + part);
            return;
        }
        // A copy that does not match the listing never replaces anything.
        if (!src->sha256.empty() && sha.HexDigest() != src->sha256) {
            fs::remove(part, ec);
            const std::string why = "asset pack \"" + pack + "\": checksum mismatch, not mounted";
            req->Fail(AssetDeliveryError::ChecksumMismatch, why);
            return;
        }
        path = downloadDir_ + "/" + src->file;
        fs::rename(part, path, ec);
        if (ec) {
            req->Fail(AssetDeliveryError::InsufficientStorage, "asset pack \"" + pack + "\": " + ec.message());
            return;
        }
        entry = src;
    }
    req->SetStatus(AssetDeliveryStatus::Loading);
    std::string why;
    if (!AssetPacks::IsMounted(pack) && !MountChecked(pack, path, entry->sha256, &why)) {
        const bool mismatch = why.find("checksum") != std::string::npos;
        req->Fail(mismatch ? AssetDeliveryError::ChecksumMismatch : AssetDeliveryError::InternalError, why);
        return;
    }
    req->Finish(std::make_shared<AssetBundle>(pack), AssetDeliveryStatus::Loaded);
}

}  // namespace engine
