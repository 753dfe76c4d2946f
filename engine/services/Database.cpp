/*
 * Wraps SQLite's C interface in two owning types and turns its error codes into exceptions.
 * Database::Open catches them: it opens and checks the file, runs the missing migrations, and on
 * failure moves the file aside and tries once more with a new one, reporting the end result as a
 * bool. Later Exec, Prepare and Step calls throw std::runtime_error to their caller. A Statement
 * keeps a plain pointer to its connection, which it uses for error text.
 */
#include "engine/services/Database.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::runtime_error SqlError(sqlite3* db, const std::string& what) {
    return std::runtime_error(what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}
}  // namespace

// ---- Statement ----
Statement::Statement(sqlite3* db, const std::string& sql) : db_(db) {
    // A throw here skips the destructor, but SQLite leaves stmt_ null when preparing fails, so
    // there is nothing to finalize.
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        throw SqlError(db, "Cannot prepare \"" + sql + "\"");
}
Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}
Statement::Statement(Statement&& o) noexcept : stmt_(o.stmt_), db_(o.db_) { o.stmt_ = nullptr; }
Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        if (stmt_) sqlite3_finalize(stmt_);
        stmt_ = o.stmt_;
        db_ = o.db_;
        o.stmt_ = nullptr;
    }
    return *this;
}
Statement& Statement::Bind(int i, int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
}
Statement& Statement::Bind(int i, double v) {
    sqlite3_bind_double(stmt_, i, v);
    return *this;
}
Statement& Statement::Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so a caller may bind a temporary.
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
}
Statement& Statement::BindNull(int i) {
    sqlite3_bind_null(stmt_, i);
    return *this;
}
bool Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw SqlError(db_, "SQL step failed");
}
void Statement::Run() {
    while (Step()) {
    }
    Reset();
}
// sqlite3_reset keeps the bound values, so they are cleared separately; a parameter not bound
// again then reads as NULL.
void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}
int64_t Statement::Int(int c) const { return sqlite3_column_int64(stmt_, c); }
double Statement::Real(int c) const { return sqlite3_column_double(stmt_, c); }
std::string Statement::Text(int c) const {
    // The text is fetched before its length because the fetch may convert the value and so change
    // the byte count. NULL becomes an empty string.
    const unsigned char* t = sqlite3_column_text(stmt_, c);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt_, c)))
             : std::string();
}
bool Statement::IsNull(int c) const { return sqlite3_column_type(stmt_, c) == SQLITE_NULL; }

// ---- Database ----
Database::~Database() { Close(); }

void Database::Close() {
    // With close_v2 a statement that is still alive delays the real close until it is finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Database::OpenFile(std::string* error) {
    Close();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message and
        // still has to be closed.
        if (error) *error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    try {
        // The integrity check reads every page: a damaged file shows here, not mid-game.
        std::string verdict;
        {
            // A file that is not a database can open without complaint and fail at this first
            // read. The inner block finalizes the statement, since the switch to WAL below fails
            // while another one is still running.
            Statement check(db_, "PRAGMA quick_check");
            verdict = check.Step() ? check.Text(0) : std::string("no answer");
        }
        if (verdict != "ok") throw std::runtime_error("integrity check: " + verdict);
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        Close();
        return false;
    }
    return true;
}

bool Database::MoveAside(std::string* error) {
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::error_code ec;
    std::string target;
    // A second move within the same second gets "-1" at the end, the next one "-2".
    for (int i = 0;; ++i) {
        target = path_ + ".damaged-" + stamp + (i ? "-" + std::to_string(i) : std::string());
        if (!std::filesystem::exists(target, ec)) break;
    }
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        if (error) *error = "cannot move " + path_ + " aside: " + ec.message();
        return false;
    }
    // The journal files belong to the damaged copy.
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::rename(path_ + suffix, target + suffix, ec);
    movedAside_ = target;
    return true;
}

bool Database::Open(const std::string& path, const std::vector<Migration>& migrations, std::string* error) {
    path_ = path;
    movedAside_.clear();
    std::string why;
    auto migrate = [&]() -> bool {
        try {
            int v = SchemaVersion();
            if (v > static_cast<int>(migrations.size()))
                throw std::runtime_error("schema version " + std::to_string(v) + " is newer than this game knows (" +
                                         std::to_string(migrations.size()) + ")");
            // Each step commits together with its version number, so an interrupted upgrade
            // resumes at the first unfinished step. A file at version 1 with two migrations runs
            // just migrations[1] and stores 2.
            for (; v < static_cast<int>(migrations.size()); ++v)
                Transaction([&] {
                    migrations[static_cast<size_t>(v)](*this);
                    Exec("PRAGMA user_version=" + std::to_string(v + 1));
                });
            return true;
        } catch (const std::exception& e) {
            why = e.what();
            return false;
        }
    };
    if (OpenFile(&why) && migrate()) return true;
    Debug::LogError("The database " + path_ + " is damaged (" + why + "); moving it aside and starting a fresh one");
    Close();
    std::string moveError;
    if (!MoveAside(&moveError)) {
        Debug::LogError(moveError);
        if (error) *error = moveError;
        return false;
    }
    Debug::LogError("Moved the damaged database to " + movedAside_);
    // There is one retry: a failure here is reported, and the new file is left where it is.
    if (OpenFile(&why) && migrate()) return true;
    Close();
    if (error) *error = why;
    Debug::LogError("Cannot open a fresh database at " + path_ + ": " + why);
    return false;
}

void Database::Exec(const std::string& sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        std::string what = msg ? msg : "unknown error";
        sqlite3_free(msg);
        throw std::runtime_error("SQL failed (" + sql + "): " + what);
    }
}

Statement Database::Prepare(const std::string& sql) {
    if (!db_) throw std::runtime_error("database not open");
    return Statement(db_, sql);
}

void Database::Transaction(const std::function<void()>& fn) {
    // IMMEDIATE takes the write lock up front, so waiting for another writer happens before fn
    // runs. SQLite does not nest BEGIN, so fn must not call Transaction itself.
    Exec("BEGIN IMMEDIATE");
    try {
        fn();
        Exec("COMMIT");
    } catch (...) {
        // This bypasses Exec because SQLite may already have rolled back, and a throw here would
        // replace the error that matters.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Database::SchemaVersion() {
    Statement s(db_, "PRAGMA user_version");
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

}  // namespace engine
