/*
 * Turns analytics calls into records of kind, name and JSON text, gathers them in memory and
 * writes them in batches to an SQLite file. Events, screens and user properties pass through Add,
 * which drops them until collection is switched on and decides when WriteBatch hands the batch to
 * the worker. The database is opened in a worker job, by the dependency check or by the first
 * batch, whichever runs first. Analytics::Get builds this store when no other provider has been
 * set.
 */
#include "engine/services/Analytics.h"

#include <ctime>

#include "engine/assets/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Value.h"
#include "engine/platform/Paths.h"
#include "engine/services/Database.h"

namespace engine {

void AnalyticsConfig::Describe(Fields& f) {
    f.Field("batchSize", batchSize);
    f.Field("flushInterval", flushInterval);
    f.Field("maxStoredRecords", maxStoredRecords);
}

// Worker jobs hold this through a shared_ptr and are the only code that touches it after
// construction, so it has no lock.
struct LocalAnalytics::Store {
    Database db;
    bool open = false;
    bool tried = false;
};

namespace {
// The position in this list is the schema version, so new migrations go at the end; a change to an
// existing entry never reaches a file that has already run it.
const std::vector<Database::Migration>& Migrations() {
    // Never destroyed: a worker may still be opening the store while the process exits.
    static const auto& m = *new std::vector<Database::Migration>{
        [](Database& db) {
            db.Exec(
                "CREATE TABLE records (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL,"
                " kind TEXT NOT NULL, name TEXT NOT NULL, data TEXT NOT NULL)");
        },
    };
    return m;
}

std::string Now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

bool OpenStore(Database& db, const std::string& path, std::string* error) { return db.Open(path, Migrations(), error); }
}  // namespace

LocalAnalytics::LocalAnalytics(std::string dbPath, AnalyticsConfig config)
    : dbPath_(std::move(dbPath)), config_(config), store_(std::make_shared<Store>()) {
    if (config_.batchSize < 1) config_.batchSize = 1;
    // A cap of 0 would make the trim in WriteBatch delete up to MAX(id) - 0, which is the whole
    // table.
    if (config_.maxStoredRecords < 1) config_.maxStoredRecords = 1;
}

LocalAnalytics::~LocalAnalytics() {
    WriteBatch();
    worker_.WaitIdle();
}

void LocalAnalytics::CheckDependencies(std::function<void(AnalyticsStatus)> done) {
    worker_.Post([store = store_, path = dbPath_, done] {
        std::string error;
        if (!store->open) store->open = OpenStore(store->db, path, &error);
        store->tried = true;
        AnalyticsStatus status = store->open ? AnalyticsStatus::Available : AnalyticsStatus::UnavailableOther;
        MainThread::Post([done, status, error] {
            if (!error.empty()) Debug::LogError("Analytics store unavailable: " + error);
            if (done) done(status);
        });
    });
}

void LocalAnalytics::Add(Record r) {
    if (!collecting_) return;
    r.time = Now();
    if (batch_.empty()) oldest_ = std::chrono::steady_clock::now();
    batch_.push_back(std::move(r));
    auto waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - oldest_).count();
    // With the default settings the 20th record writes the batch, and so does an earlier one added
    // 5 seconds or more after the first.
    if (static_cast<int>(batch_.size()) >= config_.batchSize || waited >= config_.flushInterval) WriteBatch();
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) {
    Value data = Value::MakeObject();
    for (auto& p : params) {
        switch (p.kind) {
            case AnalyticsParameter::Kind::Integer: data.Set(p.name, Value(p.integer)); break;
            case AnalyticsParameter::Kind::Real: data.Set(p.name, Value(p.real)); break;
            case AnalyticsParameter::Kind::Text: data.Set(p.name, Value(p.text)); break;
        }
    }
    Add({"event", name, data.Dump(), {}});
}

void LocalAnalytics::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    Value data = Value::MakeObject();
    data.Set("screen_class", Value(screenClass));
    Add({"screen", screenName, data.Dump(), {}});
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    Value data = Value::MakeObject();
    data.Set("value", Value(value));
    Add({"user_property", name, data.Dump(), {}});
}

void LocalAnalytics::WriteBatch() {
    if (batch_.empty()) return;
    worker_.Post([store = store_, path = dbPath_, cap = config_.maxStoredRecords, batch = std::move(batch_)] {
        if (!store->open) {
            std::string error;
            store->open = OpenStore(store->db, path, &error);
            if (!store->open) return;  // reported by the dependency check
        }
        // Inserts and trim commit together, so a reader doesn't see the new rows without the trim.
        // With a cap of 50000 and a newest id of 50020, ids up to 20 go.
        store->db.Transaction([&] {
            Statement ins = store->db.Prepare("INSERT INTO records (time, kind, name, data) VALUES (?, ?, ?, ?)");
            for (auto& r : batch) ins.Bind(1, r.time).Bind(2, r.kind).Bind(3, r.name).Bind(4, r.data).Run();
            // Bounded: the oldest rows make room.
            store->db.Prepare("DELETE FROM records WHERE id <= (SELECT MAX(id) FROM records) - ?")
                .Bind(1, static_cast<int64_t>(cap))
                .Run();
        });
    });
    // A moved-from vector has no promised content, and Add relies on an empty one to restart the
    // age clock.
    batch_.clear();
}

void LocalAnalytics::Flush() {
    WriteBatch();
    worker_.WaitIdle();
}

// Opens its own connection, so records still in memory or queued are not seen until Flush. A file
// that cannot be opened gives an empty list.
std::vector<LocalAnalytics::Record> LocalAnalytics::ReadAll(const std::string& dbPath) {
    std::vector<Record> out;
    Database db;
    if (!OpenStore(db, dbPath, nullptr)) return out;
    Statement q = db.Prepare("SELECT kind, name, data, time FROM records ORDER BY id");
    while (q.Step()) out.push_back({q.Text(0), q.Text(1), q.Text(2), q.Text(3)});
    return out;
}

namespace {
std::unique_ptr<IAnalytics>& Provider() {
    static std::unique_ptr<IAnalytics> p;
    return p;
}
bool g_localDefault = false;
}  // namespace

IAnalytics& Analytics::Get() {
    auto& p = Provider();
    std::string want = Paths::PersistentDataPath() + "/services/analytics.db";
    // The flag marks a LocalAnalytics made by Get, which is what makes the cast valid. The reset
    // hands that store's last batch to its worker and waits before a new store is made; references
    // from earlier calls die with it.
    if (p && g_localDefault && static_cast<LocalAnalytics*>(p.get())->dbPath() != want) p.reset();
    if (!p) {
        AnalyticsConfig config;
        if (auto c = Resources::Load<AnalyticsConfig>("AnalyticsConfig")) config = *c;
        p = std::make_unique<LocalAnalytics>(want, config);
        g_localDefault = true;
    }
    return *p;
}

void Analytics::SetProvider(std::unique_ptr<IAnalytics> provider) {
    Provider() = std::move(provider);
    g_localDefault = false;
}

}  // namespace engine
