/*
 * Finds asset packs on this machine, fetches missing ones, checks them against their manifest and
 * mounts them through AssetPacks. RetrieveBundle starts a thread per fetch; Fetch copies or
 * downloads into a part file, renames it once it passes the checks, mounts it and reports through
 * the request object. MountPresent does the mounting at start for packs already here. SourceDir
 * settles the source, its settings and its pack list, and must run before a fetch thread reads
 * them. The mutex m_ guards requests and threads, and stampMutex_ guards the record of verified
 * files.
 */
#include "engine/assets/AssetDelivery.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetPacks.h"
#include "engine/assets/Content.h"
#include "engine/assets/HttpDownload.h"
#include "engine/assets/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Sha256.h"
#include "engine/core/Value.h"
#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

namespace engine {

void AssetPackSourceConfig::Describe(Fields& f) {
    f.Field("url", url);
    f.Field("attempts", attempts);
    f.Field("retryDelay", retryDelay);
    f.Field("connectTimeout", connectTimeout);
    f.Field("stallTimeout", stallTimeout);
}

const char* AssetDeliveryErrorName(AssetDeliveryError e) {
    switch (e) {
        case AssetDeliveryError::NoError: return "NoError";
        case AssetDeliveryError::PackUnavailable: return "PackUnavailable";
        case AssetDeliveryError::NetworkError: return "NetworkError";
        case AssetDeliveryError::ChecksumMismatch: return "ChecksumMismatch";
        case AssetDeliveryError::InsufficientStorage: return "InsufficientStorage";
        case AssetDeliveryError::InternalError: return "InternalError";
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new error lacks a name.
    return "InternalError";
}

// A bundle holds just the pack's name; listing and reading go to the pack mounted under it.
std::vector<std::string> AssetBundle::GetAllAssetNames() const { return AssetPacks::List(name_); }
bool AssetBundle::LoadBytes(const std::string& asset, std::string& bytes) const {
    return AssetPacks::Read(name_, asset, bytes);
}

// The status is set last, so the error and its text are already in place when the request reads as
// failed. The lock covers only the text.
void AssetDeliveryRequest::Fail(AssetDeliveryError e, std::string why) {
    {
        std::lock_guard<std::mutex> l(m_);
        errorText_ = std::move(why);
    }
    error_ = e;
    status_ = AssetDeliveryStatus::Failed;
}

// As in Fail, the status comes last, after the bundle it announces.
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
    // Building a string from a null pointer is undefined, so an unset variable becomes empty;
    // callers cannot tell unset from empty.
    return v ? v : "";
}
}  // namespace

// The first call without a provider builds the local one, with no fixed source, so SourceDir will
// look for it. The reference is valid until SetProvider replaces the object.
IAssetDelivery& IAssetDelivery::Get() {
    auto& p = Provider();
    if (!p)
        p = std::make_unique<LocalAssetDelivery>(LocalAssetDelivery::DefaultInstallDir(), "",
                                                 Paths::PersistentDataPath() + "/packs");
    return *p;
}

// Destroys the provider before it, so references from Get must not be kept across this call. After
// a null, the next Get builds the local provider again.
void IAssetDelivery::SetProvider(std::unique_ptr<IAssetDelivery> provider) { Provider() = std::move(provider); }

std::string LocalAssetDelivery::DefaultInstallDir() { return Env("WRAITHMOOR_PACKS"); }
// WRAITHMOOR_PACK_SOURCE, else the AssetPackSource config asset's url, else the "source"
// folder beside the install-time packs.
const std::string& LocalAssetDelivery::SourceDir() {
    // The search happens once; later calls return the stored result, so a changed environment
    // variable or config asset has no effect on this object.
    if (sourceResolved_) return sourceDir_;
    sourceResolved_ = true;
    if (sourceDir_.empty()) {
        // The whole config is copied, not just its url: Download uses the attempts and timeouts
        // even when the address comes from the environment. A source given to the constructor
        // skips this and keeps the default settings.
        if (auto c = Resources::Load<AssetPackSourceConfig>("AssetPackSource")) config_ = *c;
        sourceDir_ = Env("WRAITHMOOR_PACK_SOURCE");
        if (sourceDir_.empty()) sourceDir_ = config_.url;
        if (sourceDir_.empty() && !installDir_.empty()) sourceDir_ = installDir_ + "/source";
    }
    while (sourceDir_.size() > 1 && sourceDir_.back() == '/') sourceDir_.pop_back();
    // A folder source brings its own manifest, unless the install manifest already listed remote
    // packs; then that list stays in force.
    if (!pinned_ && !IsHttpUrl(sourceDir_)) source_ = ReadManifest(sourceDir_);
    if (!pinned_ && IsHttpUrl(sourceDir_))
        Debug::LogError("Asset packs: " + RedactedUrl(sourceDir_) + " is used only for packs the install manifest lists");
    return sourceDir_;
}

// An empty folder name or an unreadable packs.json gives an empty list and no message from here;
// text that does not parse is logged by ParseManifest.
std::vector<LocalAssetDelivery::Entry> LocalAssetDelivery::ReadManifest(const std::string& dir, const char* key) {
    if (dir.empty()) return {};
    std::string text;
    if (!ReadTextFile(dir + "/packs.json", text)) return {};
    return ParseManifest(text, key, dir + "/packs.json");
}

namespace {
// Also lower-cases s in place, because digests are later compared as plain strings. A rejected
// string may be left partly changed; the caller drops that entry.
bool IsHexDigest(std::string& s) {
    if (s.size() != 64) return false;
    for (char& c : s) {
        if (c >= 'A' && c <= 'F') c = char(c - 'A' + 'a');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}
}  // namespace

std::vector<LocalAssetDelivery::Entry> LocalAssetDelivery::ParseManifest(const std::string& text, const char* key,
                                                                         const std::string& origin) {
    std::vector<Entry> out;
    Value v;
    try {
        v = Value::Parse(text);
    } catch (const std::exception& ex) {
        Debug::LogError(origin + ": " + ex.what());
        return out;
    }
    // The key picks one of several lists in the same file, such as "remote". A list that is absent
    // or not an array simply means no packs.
    const Value* packs = v.IsObject() ? v.Find(key) : nullptr;
    if (!packs || !packs->IsArray()) return out;
    // One bad entry is skipped with its reason; the others still count.
    for (size_t i = 0; i < packs->size(); ++i) {
        const Value& p = (*packs)[i];
        auto skip = [&](const std::string& why) {
            Debug::LogError(origin + ": pack " + std::to_string(i) + " " + why + "; skipped");
        };
        const Value* name = p.IsObject() ? p.Find("name") : nullptr;
        if (!name || !name->IsString() || !Content::IsSafeName(name->AsString())) {
            skip("has no plain name");
            continue;
        }
        Entry e;
        e.name = name->AsString();
        const Value* file = p.Find("file");
        const Value* sha = p.Find("sha256");
        const Value* size = p.Find("size");
        if (file && !file->IsString()) {
            skip("\"" + e.name + "\" has a file that is not text");
            continue;
        }
        // Without a "file" the name decides: "forest" becomes "forest.zip".
        e.file = file ? file->AsString() : e.name + ".zip";
        // The file name is joined to the install, source and download folders, so it must not be
        // able to lead out of them.
        if (!Content::IsSafeName(e.file)) {
            skip("\"" + e.name + "\" file \"" + e.file + "\" is not a plain file name");
            continue;
        }
        // The assignment inside the condition lets IsHexDigest normalise the stored copy. With no
        // sha256 the field stays empty, which a folder copy accepts and Download refuses.
        if (sha && (!sha->IsString() || !IsHexDigest(e.sha256 = sha->AsString()))) {
            skip("\"" + e.name + "\" has a sha256 that is not 64 hex digits");
            continue;
        }
        // The negated range also catches NaN, for which both comparisons are false. The upper
        // limit lies just below 2^53, so whole byte counts are exact in a double and fit int64_t.
        if (size && (!size->IsNumber() || !(size->AsDouble() >= 0 && size->AsDouble() <= 9.0e15))) {
            skip("\"" + e.name + "\" has a size that is not a byte count");
            continue;
        }
        e.size = size ? int64_t(size->AsDouble()) : 0;
        // A mode that is not text is ignored, and the entry still counts.
        if (const Value* mode = p.Find("mode"); mode && mode->IsString()) e.mode = mode->AsString();
        out.push_back(std::move(e));
    }
    return out;
}

LocalAssetDelivery::LocalAssetDelivery(std::string installDir, std::string sourceDir, std::string downloadDir)
    : installDir_(std::move(installDir)), sourceDir_(std::move(sourceDir)), downloadDir_(std::move(downloadDir)) {
    // The install manifest can hold two lists: packs that are installed, and under "remote" those
    // that may be fetched. If the second has entries, pinned_ stops SourceDir from replacing it
    // with the source's own manifest.
    installed_ = ReadManifest(installDir_);
    source_ = ReadManifest(installDir_, "remote");
    pinned_ = !source_.empty();
}

LocalAssetDelivery::~LocalAssetDelivery() {
    // Must come before Join, which would otherwise wait for each fetch to run its full course.
    stopping_ = true;  // a download in flight gives up rather than holding the quit
    Join();
}

void LocalAssetDelivery::Join() {
    std::vector<Job> t;
    {
        std::lock_guard<std::mutex> l(m_);
        // The jobs are taken out under the lock and joined after it is released, so m_ is not held
        // during a long wait.
        t.swap(threads_);
    }
    for (auto& job : t)
        if (job.thread.joinable()) job.thread.join();
}

// The first entry wins if a name is listed twice. The pointer leads into the list and lasts only
// as long as the list is unchanged.
const LocalAssetDelivery::Entry* LocalAssetDelivery::Find(const std::vector<Entry>& list,
                                                          const std::string& pack) const {
    for (const auto& e : list)
        if (e.name == pack) return &e;
    return nullptr;
}

// The pack's file on this machine (install folder, then fetched copies), or empty.
std::string LocalAssetDelivery::LocalPath(const std::string& pack, const Entry** entry) {
    // The error_code overloads make a path that cannot be examined count as absent instead of
    // throwing.
    std::error_code ec;
    if (const Entry* e = Find(installed_, pack)) {
        std::string p = installDir_ + "/" + e->file;
        if (fs::is_regular_file(p, ec)) {
            *entry = e;
            return p;
        }
    }
    // A fetched file counts only while the source still lists its pack. When nothing is found,
    // *entry is left unset, so callers must test the path first.
    if (const Entry* e = Find(source_, pack)) {
        std::string p = downloadDir_ + "/" + e->file;
        if (fs::is_regular_file(p, ec)) {
            *entry = e;
            return p;
        }
    }
    return {};
}

// Tells only that the pack is mounted or its file exists; the checksum is not looked at. SourceDir
// comes first because LocalPath reads the source list.
bool LocalAssetDelivery::IsDownloaded(const std::string& pack) {
    if (AssetPacks::IsMounted(pack)) return true;
    SourceDir();
    const Entry* e = nullptr;
    return !LocalPath(pack, &e).empty();
}

std::shared_ptr<AssetDeliveryRequest> LocalAssetDelivery::RetrieveBundle(const std::string& pack) {
    SourceDir();  // resolved here, on the caller's thread, before any fetch reads it
    std::lock_guard<std::mutex> l(m_);
    // Callers asking for a pack already on its way share one request, so two threads do not write
    // the same part file.
    for (auto& [name, r] : active_)
        if (name == pack && !r->isDone()) return r;
    // Finished requests and their threads go (a thread whose request is done is only returning).
    std::erase_if(active_, [](const auto& a) { return a.second->isDone(); });
    std::erase_if(threads_, [](Job& j) {
        if (!j.request->isDone()) return false;
        if (j.thread.joinable()) j.thread.join();
        return true;
    });
    auto req = std::make_shared<AssetDeliveryRequest>();
    active_.emplace_back(pack, req);
    // A mounted pack gets a request that is finished on return, with no thread.
    if (AssetPacks::IsMounted(pack)) {
        req->Finish(std::make_shared<AssetBundle>(pack), AssetDeliveryStatus::Loaded);
        return req;
    }
    // Set before the thread starts; afterwards it could overwrite a status that Fetch has already
    // reported.
    req->SetStatus(AssetDeliveryStatus::Retrieving);
    // The thread owns copies of the request and the name but only borrows this, which is why the
    // destructor has to join it.
    threads_.push_back(Job{std::thread([this, req, pack] { Fetch(req, pack, true); }), req});
    return req;
}

namespace {
// Joins size, modification time and checksum as "size:time:sha", so a change in any of them makes
// an old stamp stale. Empty when the file cannot be examined, which callers treat as no stamp.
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
                                      std::string* why, bool justHashed) {
    const std::string key = sha256.empty() ? "" : StampKey(path, sha256);
    bool stamped = false;
    {
        std::lock_guard<std::mutex> l(stampMutex_);
        // Loaded at first need. The flag is set before reading, so a damaged file is not tried
        // again, and parse errors are swallowed because losing the stamps costs only another
        // hashing.
        if (!stampsLoaded_) {
            stampsLoaded_ = true;
            std::string text;
            if (ReadTextFile(downloadDir_ + "/verified.json", text)) try {
                    stamps_ = Value::Parse(text);
                } catch (...) {
                }
            // Find and Set below need an object, whatever the file held.
            if (!stamps_.IsObject()) stamps_ = Value::Parse("{}");
        }
        const Value* v = stamps_.Find(path);
        stamped = !key.empty() && v && v->IsString() && v->AsString() == key;
    }
    // An empty checksum is passed to Mount when the stamp matches or the bytes were hashed moments
    // ago. Otherwise the listed one goes along; a pack with none listed has an empty key and is
    // mounted without one.
    const bool known = stamped || (justHashed && !key.empty());
    if (!AssetPacks::Mount(pack, path, known ? "" : sha256, why)) return false;
    // A stamp is recorded only after a successful mount. Its key was taken beforehand, so a file
    // whose size or time changes later no longer matches.
    if (!stamped && !key.empty()) {
        std::lock_guard<std::mutex> l(stampMutex_);
        stamps_.Set(path, Value(key));
        stampsDirty_ = true;
        if (!deferStamps_) SaveStampsLocked();
    }
    return true;
}

// Each write is a synced replace; a start that checks several packs writes once.
void LocalAssetDelivery::SaveStampsLocked() {
    // The caller must hold stampMutex_. Nothing is written when no stamp is new, so a start where
    // every pack is already stamped leaves the disk alone.
    if (!stampsDirty_) return;
    stampsDirty_ = false;
    MakeDirectories(downloadDir_);
    WriteFileAtomic(downloadDir_ + "/verified.json", stamps_.Dump(1));
}

// Returns how many packs this call mounted; those mounted earlier are not counted. A pack that
// fails is logged and the rest go on.
int LocalAssetDelivery::MountPresent() {
    int mounted = 0;
    // Install-time packs first: the source may be named by a config asset inside one.
    auto mount = [&](const std::string& name) {
        const Entry* e = nullptr;
        const std::string path = LocalPath(name, &e);
        if (path.empty() || AssetPacks::IsMounted(name)) return;
        std::string why;
        if (MountChecked(name, path, e->sha256, &why)) ++mounted;
        else Debug::LogError(why);
    };
    {
        std::lock_guard<std::mutex> l(stampMutex_);
        // While this is set, MountChecked only marks the stamps as dirty. The lock is needed
        // because fetch threads read the flag too.
        deferStamps_ = true;
    }
    for (const auto& e : installed_) mount(e.name);
    // Runs between the two rounds: the packs just mounted may supply the config asset, and the
    // second round needs the source list it fills in.
    SourceDir();
    std::vector<std::string> fetched;
    for (const auto& e : source_) fetched.push_back(e.name);
    for (const auto& name : fetched) mount(name);
    {
        std::lock_guard<std::mutex> l(stampMutex_);
        deferStamps_ = false;
        SaveStampsLocked();
    }
    Debug::Log("Asset packs: " + std::to_string(mounted) + " mounted from " + installDir_);
    for (const auto& e : source_) {
        const Entry* here = nullptr;
        // Only fast-follow packs with no file on this machine are fetched unasked. Their threads
        // go on after this returns, so they are not in the count.
        if (e.mode != "fast-follow" || AssetPacks::IsMounted(e.name) || !LocalPath(e.name, &here).empty()) continue;
        Debug::Log("Asset packs: fetching fast-follow pack \"" + e.name + "\"");
        RetrieveBundle(e.name);
    }
    return mounted;
}

std::shared_ptr<AssetDeliveryRequest> LocalAssetDelivery::RetrievePack(const std::string& pack) {
    return RetrieveBundle(pack);
}

std::shared_ptr<AssetPackSizeRequest> LocalAssetDelivery::GetDownloadSize(const std::string& pack) {
    SourceDir();
    auto r = std::make_shared<AssetPackSizeRequest>();
    // The source's entry comes first because that is the file a fetch would bring. The answer
    // comes from the manifest alone, so it is ready at once, and is 0 when no size is listed.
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

// Copies to a part file, hashing on the way so the data is read once, and renames it at the end.
// There is no return value; the caller looks for a Failed status.
void LocalAssetDelivery::CopyFromFolder(AssetDeliveryRequest& req, const Entry& src, const std::string& pack) {
    std::ifstream in(sourceDir_ + "/" + src.file, std::ios::binary);
    if (!in) {
        req.Fail(AssetDeliveryError::NetworkError, "asset pack \"" + pack + "\": the source cannot be read");
        return;
    }
    const std::string part = downloadDir_ + "/" + src.file + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) {
        req.Fail(AssetDeliveryError::InsufficientStorage, "asset pack \"" + pack + "\": cannot write " + part);
        return;
    }
    std::error_code ec;
    const auto total = fs::file_size(sourceDir_ + "/" + src.file, ec);
    // A chunk size of 0 would read nothing and end the copy at once, so at least one byte is used.
    std::vector<char> buf(chunk_ ? chunk_ : 1);
    Sha256 sha;
    uint64_t done = 0;
    while (in && !stopping_) {
        in.read(buf.data(), std::streamsize(buf.size()));
        // The last read usually comes up short and puts the stream in a failed state, yet its
        // bytes still count. Ten bytes in chunks of four arrive as 4, 4 and 2, and the loop ends
        // only after the 2 are written.
        auto n = in.gcount();
        if (n <= 0) break;
        out.write(buf.data(), n);
        sha.Update(buf.data(), size_t(n));
        done += uint64_t(n);
        // Skipped when the size is unknown or zero, which also avoids dividing by zero.
        if (!ec && total) req.SetProgress(float(double(done) / double(total)));
    }
    // Closing flushes what is still buffered, so a disk that fills up at the very end shows in the
    // test below.
    out.close();
    if (!out || stopping_) {
        fs::remove(part, ec);
        req.Fail(AssetDeliveryError::InsufficientStorage, "asset pack \"" + pack + "\": cannot write " + part);
        return;
    }
    // A copy that does not match the listing never replaces anything.
    if (!src.sha256.empty() && sha.HexDigest() != src.sha256) {
        fs::remove(part, ec);
        req.Fail(AssetDeliveryError::ChecksumMismatch, "asset pack \"" + pack + "\": checksum mismatch, not mounted");
        return;
    }
    // The final name appears only now, so LocalPath does not mistake a half-written copy for the
    // pack.
    fs::rename(part, downloadDir_ + "/" + src.file, ec);
    if (ec) req.Fail(AssetDeliveryError::InsufficientStorage, "asset pack \"" + pack + "\": " + ec.message());
}

void LocalAssetDelivery::Download(AssetDeliveryRequest& req, const Entry& src, const std::string& pack) {
    const std::string name = "asset pack \"" + pack + "\"";
    // Over the network only a listed checksum says the bytes are the pack we meant.
    if (src.sha256.size() != 64) {
        req.Fail(AssetDeliveryError::InternalError, name + ": no checksum listed, not downloaded");
        return;
    }
    // The part file carries the checksum it is meant to reach, so a half-fetched older
    // version of the pack is never continued into a newer one.
    const std::string part = downloadDir_ + "/" + src.file + "." + src.sha256.substr(0, 16) + ".part";
    HttpDownloadOptions o;
    o.attempts = config_.attempts;
    o.retryDelaySeconds = config_.retryDelay;
    o.connectTimeoutSeconds = config_.connectTimeout;
    o.stallSeconds = config_.stallTimeout;
    o.expectedSize = src.size;
    const std::string url = sourceDir_ + "/" + src.file;
    // No progress is reported while the total is unknown. The cap keeps it at 1 should more bytes
    // arrive than announced.
    auto progress = [&req](int64_t done, int64_t total) {
        if (total > 0) req.SetProgress(std::min(1.f, float(double(done) / double(total))));
    };
    // The address of stopping_ lets the destructor cancel a transfer in flight.
    const HttpDownloadOutcome got = HttpDownload(url, part, o, progress, &stopping_);
    std::error_code ec;
    // Translates the outcome into the request's errors. These failures leave the part file in
    // place, so a later try can continue from it.
    switch (got.result) {
        case HttpDownloadResult::Ok: break;
        case HttpDownloadResult::NotFound:
            req.Fail(AssetDeliveryError::PackUnavailable, name + ": " + got.error);
            return;
        case HttpDownloadResult::WriteError:
            req.Fail(AssetDeliveryError::InsufficientStorage, name + ": " + got.error);
            return;
        // More bytes than expected cannot be the listed pack, so this is reported like a wrong
        // checksum.
        case HttpDownloadResult::TooLarge:
            req.Fail(AssetDeliveryError::ChecksumMismatch, name + ": " + got.error + ", not mounted");
            return;
        case HttpDownloadResult::HttpError:
        case HttpDownloadResult::NetworkError:
        case HttpDownloadResult::Cancelled:
            req.Fail(AssetDeliveryError::NetworkError,
                     name + ": " + got.error + " (after " + std::to_string(got.attempts) + " tries)");
            return;
    }
    // The whole file is hashed from disk, since its first bytes may come from an earlier try that
    // this call never saw.
    if (Sha256::HexOfFile(part) != src.sha256) {
        fs::remove(part, ec);  // the next try starts clean
        req.Fail(AssetDeliveryError::ChecksumMismatch, name + ": checksum mismatch, not mounted");
        return;
    }
    fs::rename(part, downloadDir_ + "/" + src.file, ec);
    if (ec) req.Fail(AssetDeliveryError::InsufficientStorage, name + ": " + ec.message());
}

// Runs on its own thread and ends in either Fail or Finish. It reads the source list and settings
// without a lock, relying on RetrieveBundle having called SourceDir before starting it.
void LocalAssetDelivery::Fetch(std::shared_ptr<AssetDeliveryRequest> req, std::string pack, bool) {
    const Entry* entry = nullptr;
    std::string path = LocalPath(pack, &entry);
    bool justHashed = false;
    if (path.empty()) {
        const Entry* src = Find(source_, pack);
        if (!src) {
            req->Fail(AssetDeliveryError::PackUnavailable, "asset pack \"" + pack + "\" is not offered by any source");
            return;
        }
        if (!MakeDirectories(downloadDir_)) {
            req->Fail(AssetDeliveryError::InsufficientStorage, "asset pack \"" + pack + "\": cannot make " + downloadDir_);
            return;
        }
        if (IsHttpUrl(sourceDir_)) Download(*req, *src, pack);
        else CopyFromFolder(*req, *src, pack);
        // Both helpers report only through the request, so its status tells whether a file is now
        // in place.
        if (req->status() == AssetDeliveryStatus::Failed) return;
        path = downloadDir_ + "/" + src->file;
        entry = src;
        // The bytes have just matched the listed checksum, so MountChecked need not hash them
        // again. With none listed there was no check to rely on.
        justHashed = !src->sha256.empty();
    }
    req->SetStatus(AssetDeliveryStatus::Loading);
    std::string why;
    // Asked again because the pack may have been mounted while this thread was fetching.
    if (!AssetPacks::IsMounted(pack) && !MountChecked(pack, path, entry->sha256, &why, justHashed)) {
        // Mount explains itself only in text, so the word "checksum" in it selects the error code.
        // Rewording that message would change what callers see.
        const bool mismatch = why.find("checksum") != std::string::npos;
        req->Fail(mismatch ? AssetDeliveryError::ChecksumMismatch : AssetDeliveryError::InternalError, why);
        return;
    }
    // Comes after mounting, so the bundle can be read as soon as the request is done.
    req->Finish(std::make_shared<AssetBundle>(pack), AssetDeliveryStatus::Loaded);
}

}  // namespace engine
