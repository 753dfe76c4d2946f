#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A prepared statement: bind by 1-based index, step, read columns by 0-based index.
// Values only ever reach SQL through binds, never through the statement's text.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(Statement&& o) noexcept;
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t v);
    Statement& Bind(int index, int v) { return Bind(index, static_cast<int64_t>(v)); }
    Statement& Bind(int index, double v);
    Statement& Bind(int index, const std::string& v);
    Statement& BindNull(int index);
    // true while a row is available; throws on an error.
    bool Step();
    // Runs to completion (for statements that return no rows).
    void Run();
    void Reset();

    int64_t Int(int col) const;
    double Real(int col) const;
    std::string Text(int col) const;
    bool IsNull(int col) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    sqlite3* db_ = nullptr;
};

// One SQLite database file with the settings every store of the game wants: write-ahead
// logging, a busy timeout, foreign keys, and a schema version with ordered migrations.
// A file that is not a database (or fails its integrity check) is moved aside with a
// clear error and a fresh one is made, so a damaged store never stops the game.
class Database {
public:
    // Migration i (0-based) takes the schema from version i to i + 1.
    using Migration = std::function<void(Database&)>;

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when missing) and migrates. False with *error when even a fresh file fails.
    bool Open(const std::string& path, const std::vector<Migration>& migrations, std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    // Where a damaged file was moved on the last Open, or empty.
    const std::string& movedAside() const { return movedAside_; }

    void Exec(const std::string& sql);
    Statement Prepare(const std::string& sql);
    // Runs fn inside a transaction; rolls back and rethrows when it throws.
    void Transaction(const std::function<void()>& fn);
    int64_t LastInsertId() const;
    int SchemaVersion();

private:
    bool OpenFile(std::string* error);
    bool MoveAside(std::string* error);
    sqlite3* db_ = nullptr;
    std::string path_;
    std::string movedAside_;
};

}  // namespace engine
