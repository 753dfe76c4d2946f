/*
 * Sends each log line to stderr and to a list of registered sinks. The shared state sits behind
 * one mutex, which is held only to copy or change settings, never while a sink runs. LogCapture is
 * built on top as a sink that stores lines for as long as it lives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
struct SinkEntry {
    int id;
    Debug::Sink sink;
};
struct LogState {
    std::mutex mutex;
    std::vector<SinkEntry> sinks;
    // Ids only count up and are not reused after removal, so an old id cannot remove a newer sink.
    int nextId = 1;
    bool stderrEnabled = true;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* Debug::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::vector<SinkEntry> sinks;
    bool toStderr;
    {
        std::lock_guard lock(s.mutex);
        // Working on a copy lets a sink log, add or remove sinks itself. Calling sinks under this
        // non-recursive mutex would deadlock in those cases.
        sinks = s.sinks;
        toStderr = s.stderrEnabled;
    }
    std::string line(text);
    if (toStderr) std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
    for (auto& e : sinks) e.sink(level, line);
}

int Debug::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Debug::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Debug::SetStderrEnabled(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = on;
}

LogCapture::LogCapture(bool silenceStderr) {
    // The sink holds this, which is why captures cannot be copied and why the destructor must
    // remove it.
    sinkId_ = Debug::AddSink([this](LogLevel l, const std::string& t) { lines_.push_back({l, t}); });
    if (silenceStderr) {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // Remembers whether stderr was on. In nested captures the inner one finds it already off,
        // so its destructor leaves it off for the outer one.
        restoreStderr_ = s.stderrEnabled;
        s.stderrEnabled = false;
    }
}

LogCapture::~LogCapture() {
    Debug::RemoveSink(sinkId_);
    if (restoreStderr_) Debug::SetStderrEnabled(true);
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::ContainsError(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::CountErrors() const {
    int n = 0;
    for (auto& l : lines_) n += l.level == LogLevel::Error;
    return n;
}

}  // namespace engine
