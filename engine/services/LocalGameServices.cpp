/*
 * Provides sign-in, leaderboards and player profiles from one SQLite file and a folder of PNG
 * pictures next to it. The constructor queues the opening of the database, and later calls queue
 * their own jobs behind it, so the code counts on the worker running jobs one at a time in the
 * order posted. Each job checks whether the open succeeded, and results go back through Answer to
 * the main thread. The local profile is the state both sides use, so it is copied in and out under
 * a mutex.
 */
#include "engine/services/LocalGameServices.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

namespace fs = std::filesystem;

// Only worker jobs use db and open, so those need no lock. LocalUser reads local from the caller's
// thread, which is why that one is guarded.
struct LocalGameServices::Shared {
    Database db;
    bool open = false;
    mutable std::mutex mutex;  // guards local
    UserProfile local;
};

namespace {

// Entries run in order and each runs once per file, so a schema change is a new entry at the end,
// not an edit of an older one.
const std::vector<Database::Migration>& Migrations() {
    // Never destroyed: a worker may still be opening the store while the process exits.
    static const auto& m = *new std::vector<Database::Migration>{
        [](Database& db) {
            db.Exec(
                "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                "CREATE TABLE profiles (id TEXT PRIMARY KEY, display_name TEXT NOT NULL, picture TEXT);"
                "CREATE TABLE scores (board TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES profiles(id),"
                " value INTEGER NOT NULL, PRIMARY KEY (board, player_id));");
        },
        // Ranks read the board in score order; ties keep the order rows were first entered in.
        [](Database& db) { db.Exec("CREATE INDEX scores_by_value ON scores (board, value);"); },
    };
    return m;
}

// Sixteen random hex digits give 64 bits, enough to make a clash very unlikely. The id also serves
// as the picture's file name, so it keeps to characters that are valid there.
std::string NewId() {
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string id = "local-";
    for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[hex(rd)];
    return id;
}

std::string DefaultName() {
    const char* user = std::getenv("USER");
    return user && *user ? std::string(user) : std::string("Player");
}

// A 5x5 mirrored pattern in a colour taken from the id, as a 60x60 PNG.
bool DrawPicture(const std::string& id, const std::string& path) {
    // An FNV-1a hash of the id: the same id gives the same picture on every run.
    uint32_t h = 2166136261u;
    for (unsigned char c : id) h = (h ^ c) * 16777619u;
    const int cell = 12, size = 5 * cell;
    // Each channel takes seven bits of the hash plus 80, so it lies between 80 and 207 and stands
    // out against the background of 24.
    unsigned char fg[3] = {static_cast<unsigned char>(80 + (h & 0x7f)), static_cast<unsigned char>(80 + ((h >> 7) & 0x7f)),
                           static_cast<unsigned char>(80 + ((h >> 14) & 0x7f))};
    std::vector<unsigned char> px(static_cast<size_t>(size * size * 3), 24);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) {
            // Bits 0 to 14 switch the cells of the left three columns, and each cell is repeated
            // at 4 - x. For x = 1 that fills columns 1 and 3, pixels 12 to 23 and 36 to 47; the
            // middle column mirrors onto itself.
            if (!((h >> (y * 3 + x)) & 1u)) continue;
            for (int mx : {x, 4 - x})
                for (int py = y * cell; py < (y + 1) * cell; ++py)
                    for (int qx = mx * cell; qx < (mx + 1) * cell; ++qx)
                        for (int k = 0; k < 3; ++k) px[static_cast<size_t>((py * size + qx) * 3 + k)] = fg[k];
        }
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    return stbi_write_png(path.c_str(), size, size, 3, px.data(), size * 3) != 0;
}

// False means the file could not be opened, and out is then unchanged. An empty file returns true
// with no bytes, so callers that need content check for it.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The signature is compared first because stb_image also recognises other formats. The size test
// before it keeps the comparison inside the buffer. Only the image header is then examined, so
// damaged pixel data is not noticed here.
bool IsPng(const std::vector<unsigned char>& bytes) {
    int w = 0, h = 0, n = 0;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() > 8 && std::equal(sig, sig + 8, bytes.begin()) &&
           stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n) && w > 0 && h > 0 &&
           w <= 4096 && h <= 4096;
}

// The way back from the worker: callbacks and log lines go through here so that they run on the
// main thread.
template <class F>
void Answer(F&& f) {
    MainThread::Post(std::forward<F>(f));
}

}  // namespace

// The picture folder sits beside the database: a file in "services" gets "services/profiles". It
// is worked out from the member because the parameter has already been moved from.
LocalGameServices::LocalGameServices(std::string dbPath)
    : dbPath_(std::move(dbPath)),
      pictureDir_((fs::path(dbPath_).parent_path() / "profiles").string()),
      shared_(std::make_shared<Shared>()) {
    worker_.Post([this] { OpenOnWorker(); });
}

// Queued jobs use this object through a captured this, so they must finish before its members go
// away.
LocalGameServices::~LocalGameServices() { worker_.WaitIdle(); }

// Runs as the first job. It opens the store, makes the local profile if there is none, loads it
// into memory and restores the sign-in state of the last run. On failure open stays false, and the
// later jobs answer with failure or empty results.
void LocalGameServices::OpenOnWorker() {
    std::string error;
    Shared& s = *shared_;
    s.open = s.db.Open(dbPath_, Migrations(), &error);
    if (!s.open) {
        std::string msg = "Game services are offline: " + error;
        Answer([msg] { Debug::LogError(msg); });
        return;
    }
    // The local profile: made once, kept for every later run.
    std::string id;
    {
        Statement q = s.db.Prepare("SELECT value FROM meta WHERE key = 'local_profile'");
        if (q.Step()) id = q.Text(0);
    }
    if (id.empty()) {
        id = NewId();
        std::string picture = (fs::path(pictureDir_) / (id + ".png")).string();
        // A picture that cannot be written does not stop the profile from being made; it is stored
        // with an empty path.
        if (!DrawPicture(id, picture)) picture.clear();
        // The profile and the key that points to it commit together. Otherwise an interruption
        // between them could leave a profile that the next run doesn't find, and it would make
        // another.
        s.db.Transaction([&] {
            s.db.Prepare("INSERT INTO profiles (id, display_name, picture) VALUES (?, ?, ?)")
                .Bind(1, id)
                .Bind(2, DefaultName())
                .Bind(3, picture)
                .Run();
            s.db.Prepare("INSERT INTO meta (key, value) VALUES ('local_profile', ?)").Bind(1, id).Run();
        });
    }
    UserProfile local;
    Statement p = s.db.Prepare("SELECT id, display_name, picture FROM profiles WHERE id = ?");
    p.Bind(1, id);
    if (p.Step()) {
        local.id = p.Text(0);
        local.displayName = p.Text(1);
        local.picture->path = p.Text(2);
        ReadFile(local.picture->path, local.picture->png);
    }
    Statement signedIn = s.db.Prepare("SELECT value FROM meta WHERE key = 'signed_in'");
    bool wasSignedIn = signedIn.Step() && signedIn.Text(0) == "1";
    // The lock is taken only now, after the queries and the picture file have been read, so
    // LocalUser is not held up by disk work.
    std::lock_guard lock(s.mutex);
    s.local = local;
    if (wasSignedIn) signedIn_ = true;
}

void LocalGameServices::Initialise(std::function<void(bool)> done) {
    worker_.Post([this, done] {
        Shared& s = *shared_;
        bool ok = false;
        if (s.open) {
            // The stored '1' lets OpenOnWorker restore the sign-in at the next start. The insert
            // turns into an update when the key already exists.
            s.db.Prepare("INSERT INTO meta (key, value) VALUES ('signed_in', '1') "
                         "ON CONFLICT(key) DO UPDATE SET value = '1'")
                .Run();
            ok = true;
        }
        signedIn_ = ok;
        Answer([done, ok] {
            Debug::Log(ok ? "Signed in to the local game services" : "Sign-in failed: the game services are offline");
            if (done) done(ok);
        });
    });
}

void LocalGameServices::SignOut() {
    // The flag drops at once on the caller's thread, while the stored value follows on the worker.
    // Without that stored '0' the next start would sign in again.
    signedIn_ = false;
    worker_.Post([this] {
        if (shared_->open)
            shared_->db.Prepare("INSERT INTO meta (key, value) VALUES ('signed_in', '0') "
                                "ON CONFLICT(key) DO UPDATE SET value = '0'")
                .Run();
    });
}

// Answers true when the statement ran, even if the stored score was better and stayed. With 5200
// stored, a report of 4800 replaces it and one of 6100 changes nothing, yet both succeed. SQL
// errors are caught in the job and become done(false).
void LocalGameServices::ReportScore(const std::string& board, int64_t value, std::function<void(bool)> done) {
    worker_.Post([this, board, value, done] {
        Shared& s = *shared_;
        bool ok = false;
        std::string error = "the game services are offline";
        if (s.open && !board.empty()) {
            std::string id;
            {
                std::lock_guard lock(s.mutex);
                id = s.local.id;
            }
            try {
                // One row per player: the best (lowest) time stays.
                s.db.Prepare("INSERT INTO scores (board, player_id, value) VALUES (?, ?, ?) "
                             "ON CONFLICT(board, player_id) DO UPDATE SET value = excluded.value "
                             "WHERE excluded.value < scores.value")
                    .Bind(1, board)
                    .Bind(2, id)
                    .Bind(3, value)
                    .Run();
                ok = true;
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        Answer([done, ok, error, board] {
            if (!ok) Debug::LogError("Cannot report the score to " + board + ": " + error);
            if (done) done(ok);
        });
    });
}

// An offline store or a board without scores gives an empty list. done is called without a null
// check, so it must be set.
void LocalGameServices::LoadScores(const std::string& board,
                                   std::function<void(const std::string&, std::vector<LeaderboardScore>)> done) {
    worker_.Post([this, board, done] {
        std::vector<LeaderboardScore> rows;
        Shared& s = *shared_;
        if (s.open) {
            // Ranks are the row order itself; counting here costs half of a window function.
            Statement q = s.db.Prepare("SELECT player_id, value FROM scores WHERE board = ? ORDER BY value, rowid");
            q.Bind(1, board);
            // Equal scores get different ranks: values 40, 40 and 55 become ranks 1, 2 and 3. An
            // improved score updates its row in place and keeps its rowid, so the order among ties
            // still follows the first entry.
            int64_t rank = 0;
            while (q.Step()) rows.push_back({q.Text(0), q.Int(1), ++rank});
        }
        // The lambda is mutable so that the rows can be moved out; a const capture would be copied
        // instead.
        Answer([done, board, rows = std::move(rows)]() mutable { done(board, std::move(rows)); });
    });
}

void LocalGameServices::LoadLocalUserScore(
    const std::string& board, std::function<void(const std::string&, std::optional<LeaderboardScore>)> done) {
    worker_.Post([this, board, done] {
        std::optional<LeaderboardScore> mine;
        Shared& s = *shared_;
        if (s.open) {
            std::string id;
            {
                std::lock_guard lock(s.mutex);
                id = s.local.id;
            }
            // The rank is the number of rows ahead plus one, using the same order as LoadScores,
            // so the two must change together. With 40, 40 and 55, the later 40 has one row ahead
            // and ranks 2. Without a row for the player the answer is empty.
            Statement q = s.db.Prepare(
                "SELECT s.value, (SELECT COUNT(*) FROM scores o WHERE o.board = s.board AND "
                "(o.value < s.value OR (o.value = s.value AND o.rowid < s.rowid))) + 1 "
                "FROM scores s WHERE s.board = ? AND s.player_id = ?");
            q.Bind(1, board).Bind(2, id);
            if (q.Step()) mine = LeaderboardScore{id, q.Int(0), q.Int(1)};
        }
        Answer([done, board, mine] { done(board, mine); });
    });
}

// Returns a copy, but the picture pointer inside it is shared. Until the opening job has finished,
// the id and name are empty.
UserProfile LocalGameServices::LocalUser() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->local;
}

// Profiles come back in the order of ids. Unknown ids are left out, so the result may be shorter
// than the request and callers should match by id, not by position.
void LocalGameServices::LoadUsers(const std::vector<std::string>& ids,
                                  std::function<void(std::vector<UserProfile>)> done) {
    worker_.Post([this, ids, done] {
        std::vector<UserProfile> found;
        std::vector<std::shared_ptr<ProfilePicture>> pending;
        Shared& s = *shared_;
        if (s.open) {
            Statement q = s.db.Prepare("SELECT id, display_name, picture FROM profiles WHERE id = ?");
            for (auto& id : ids) {
                // The previous round left the statement on a row, and SQLite refuses new bindings
                // until it is reset.
                q.Reset();
                q.Bind(1, id);
                if (!q.Step()) continue;
                UserProfile p;
                p.id = q.Text(0);
                p.displayName = q.Text(1);
                // The picture arrives after the profile, as a platform's download would.
                p.picture = std::make_shared<ProfilePicture>();
                p.picture->path = q.Text(2);
                // Both lists point to the same picture object, so filling it later also shows in
                // the profile already handed out.
                pending.push_back(p.picture);
                found.push_back(std::move(p));
            }
        }
        // This is queued before the pictures are read, so slow files do not delay the names.
        Answer([done, found = std::move(found)]() mutable { done(std::move(found)); });
        for (auto& pic : pending) {
            auto bytes = std::make_shared<std::vector<unsigned char>>();
            if (!pic->path.empty()) ReadFile(pic->path, *bytes);
            // The bytes are read on the worker but put in place on the main thread, where the
            // profiles were delivered. A missing or unreadable file queues nothing, and that
            // picture stays empty.
            if (!bytes->empty()) Answer([pic, bytes] { pic->png = std::move(*bytes); });
        }
    });
}

void LocalGameServices::ShowLeaderboardUI() {
    Debug::Log("The local game services have no leaderboard screen of their own");
}

void LocalGameServices::ShowNativeAlert(const std::string& title, const std::string& message) {
    Answer([title, message] {
        Debug::LogError("Alert: " + title + ": " + message);
        if (onAlert) onAlert(title, message);
    });
}

// An empty name is ignored. The change happens in a worker job, so LocalUser may still return the
// old name right after this call.
void LocalGameServices::SetLocalDisplayName(const std::string& name) {
    worker_.Post([this, name] {
        Shared& s = *shared_;
        if (!s.open || name.empty()) return;
        std::string id;
        {
            std::lock_guard lock(s.mutex);
            id = s.local.id;
            s.local.displayName = name;
        }
        s.db.Prepare("UPDATE profiles SET display_name = ? WHERE id = ?").Bind(1, name).Bind(2, id).Run();
    });
}

// Reading and checking happen on the caller's thread, so false is known at once. True means the
// image was accepted; storing it follows on the worker and is skipped if the store is not open.
bool LocalGameServices::SetLocalPicture(const std::string& pngPath) {
    std::vector<unsigned char> bytes;
    if (!ReadFile(pngPath, bytes) || !IsPng(bytes)) {
        Debug::LogError("Cannot use " + pngPath + " as a profile picture: not a readable PNG");
        return false;
    }
    worker_.Post([this, bytes] {
        Shared& s = *shared_;
        if (!s.open) return;
        std::string id;
        {
            std::lock_guard lock(s.mutex);
            id = s.local.id;
        }
        std::string target = (fs::path(pictureDir_) / (id + ".png")).string();
        std::error_code ec;
        fs::create_directories(pictureDir_, ec);
        std::ofstream(target, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        s.db.Prepare("UPDATE profiles SET picture = ? WHERE id = ?").Bind(1, target).Bind(2, id).Run();
        std::lock_guard lock(s.mutex);
        // A new picture object replaces the old one instead of changing it, so profiles copied
        // earlier keep their bytes and nobody reads a buffer while it is being written.
        s.local.picture = std::make_shared<ProfilePicture>(ProfilePicture{target, bytes});
    });
    return true;
}

void LocalGameServices::Seed(const std::string& board, const std::vector<SeedRow>& rows) {
    worker_.Post([this, board, rows] {
        Shared& s = *shared_;
        if (!s.open) return;
        // One transaction makes the rows appear together or not at all, and saves a commit per
        // row.
        s.db.Transaction([&] {
            Statement profile = s.db.Prepare(
                "INSERT INTO profiles (id, display_name, picture) VALUES (?, ?, '') "
                "ON CONFLICT(id) DO UPDATE SET display_name = excluded.display_name");
            Statement score = s.db.Prepare(
                "INSERT INTO scores (board, player_id, value) VALUES (?, ?, ?) "
                "ON CONFLICT(board, player_id) DO UPDATE SET value = excluded.value WHERE excluded.value < scores.value");
            for (auto& r : rows) {
                // The profile goes in first because scores.player_id refers to profiles and
                // foreign keys are enforced. An existing player gets the new name and keeps the
                // picture, while an existing score changes only for a lower one.
                profile.Bind(1, r.id).Bind(2, r.displayName).Run();
                score.Bind(1, board).Bind(2, r.id).Bind(3, r.value).Run();
            }
        });
    });
}

// ---- the provider the game talks to ----
namespace {
std::unique_ptr<IGameServices>& Provider() {
    static std::unique_ptr<IGameServices> p;
    return p;
}
// True marks a provider that Get made itself, which is what allows its cast to LocalGameServices.
bool& IsLocalDefault() {
    static bool b = false;
    return b;
}
}  // namespace

}  // namespace engine

#include "engine/platform/Paths.h"

namespace engine {

IGameServices& GameServices::Get() {
    auto& p = Provider();
    // The local provider follows the data folder (tests give every run its own home).
    std::string want = Paths::PersistentDataPath() + "/services/gameservices.db";
    // Resetting first lets the old provider finish its queued jobs before the new one opens its
    // file. References returned earlier are invalid after that.
    if (p && IsLocalDefault() && static_cast<LocalGameServices*>(p.get())->dbPath() != want) p.reset();
    if (!p) {
        p = std::make_unique<LocalGameServices>(want);
        IsLocalDefault() = true;
    }
    return *p;
}

// The old provider is destroyed here. Passing null leaves the slot empty, and the next Get fills
// it with the local one.
void GameServices::SetProvider(std::unique_ptr<IGameServices> provider) {
    Provider() = std::move(provider);
    IsLocalDefault() = false;
}

// Only looks and creates nothing, so it is false until Get or SetProvider has filled the slot.
bool GameServices::HasProvider() { return Provider() != nullptr; }

}  // namespace engine
