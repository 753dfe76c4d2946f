#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Worker.h"

namespace engine {

class Fields;

struct AnalyticsParameter {
    enum class Kind { Integer, Real, Text };
    std::string name;
    Kind kind = Kind::Text;
    int64_t integer = 0;
    double real = 0;
    std::string text;
    static AnalyticsParameter Of(std::string n, int64_t v) { return {std::move(n), Kind::Integer, v, 0, {}}; }
    static AnalyticsParameter Of(std::string n, double v) { return {std::move(n), Kind::Real, 0, v, {}}; }
    static AnalyticsParameter Of(std::string n, std::string v) { return {std::move(n), Kind::Text, 0, 0, std::move(v)}; }
};

enum class AnalyticsStatus { Available = 0, UnavailableOther = 1, UnavailableDisabled = 2 };

// The analytics service: a dependency check, then events, screen names and user
// properties. Every call returns at once; the check's answer comes on the main thread.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void CheckDependencies(std::function<void(AnalyticsStatus)> done) = 0;
    virtual void SetCollectionEnabled(bool on) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params = {}) = 0;
    virtual void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // Writes what is still batched in memory and waits for it (quitting, tests).
    virtual void Flush() = 0;
};

// Settings of the local store (content/config/AnalyticsConfig.json).
struct AnalyticsConfig {
    static constexpr const char* kAssetType = "AnalyticsConfig";
    int batchSize = 20;          // records kept in memory before a write
    float flushInterval = 5;     // seconds a record may wait in memory
    int maxStoredRecords = 50000;  // oldest rows go beyond this
    void Describe(Fields& f);
};

// Analytics kept on this machine: records go to an SQLite file in the data folder in
// batches (a kill loses at most the batch still in memory), and the file never holds
// more than maxStoredRecords rows.
class LocalAnalytics : public IAnalytics {
public:
    LocalAnalytics(std::string dbPath, AnalyticsConfig config);
    ~LocalAnalytics() override;

    void CheckDependencies(std::function<void(AnalyticsStatus)> done) override;
    void SetCollectionEnabled(bool on) override { collecting_ = on; }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params = {}) override;
    void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void Flush() override;
    // Waits for the batches already handed to the worker, leaving the one in memory.
    void WaitForWrites() { worker_.WaitIdle(); }

    const std::string& dbPath() const { return dbPath_; }
    size_t Batched() const { return batch_.size(); }

    struct Record {
        std::string kind, name, data;  // data: JSON text
        std::string time;
    };
    // Reads the stored rows in order (tests, tools).
    static std::vector<Record> ReadAll(const std::string& dbPath);

private:
    struct Store;
    void Add(Record r);
    void WriteBatch();
    std::string dbPath_;
    AnalyticsConfig config_;
    bool collecting_ = false;
    std::vector<Record> batch_;
    std::chrono::steady_clock::time_point oldest_{};
    std::shared_ptr<Store> store_;
    Worker worker_{"analytics"};
};

// The provider the game talks to; the local one is made on first use.
class Analytics {
public:
    static IAnalytics& Get();
    static void SetProvider(std::unique_ptr<IAnalytics> provider);  // null: back to the local one
};

}  // namespace engine
