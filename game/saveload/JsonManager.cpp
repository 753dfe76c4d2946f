#include "game/saveload/JsonManager.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "engine/assets/Content.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Paths.h"
#include "game/core/GameConstant.h"
#include "game/core/Prefs.h"
#include "game/saveload/SerializationSettings.h"
#include "game/saveload/SerializationTool.h"

namespace Assets::Scripts {

using engine::Debug;
using engine::Value;

JsonManager::~JsonManager() {
    if (pending_.valid()) pending_.wait();
    StopWriter();
}

void JsonManager::Init(const SerializationSettings& settings) {
    enableEncryption = settings.EncryptData;
    folderPath = SerializationTool::GetSerializationPath(settings.SerializePath);
    if (folderPath.empty())
        Debug::LogError("Save settings name no save folder (SerializePath " +
                        std::to_string(static_cast<int>(settings.SerializePath)) + ")");
    LoadGameData(Prefs::GetSaveGameName());
}

void JsonManager::LoadGameData(const std::string& filename) {
    WaitForWrites();  // read what the last save wrote, never a file being replaced
    std::string name = filename;
    // The stored name becomes a path: only a plain file name in the save folder will do.
    if (!name.empty() && !engine::Content::IsSafeName(name)) {
        Debug::LogError("Ignoring the stored save file name \"" + name + "\": not a plain file name");
        name.clear();
    }
    if (folderPath.empty()) return;
    std::string path = folderPath + name;
    if (name.find('.') == std::string::npos) path += ".json";

    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // A crash between keeping the backup and putting the new file in place.
        std::string backup = path + ".bak";
        if (!std::filesystem::exists(backup, ec)) return;
        std::filesystem::rename(backup, path, ec);
        if (ec) return;
        Debug::Log("Restored the save file from its backup: " + path);
    }
    CompletePendingRead();
    uint64_t generation = ++generation_;
    pending_ = std::async(std::launch::async, [path, generation] {
        ReadResult r = ReadFile(path);
        engine::MainThread::Post([generation] { JsonManager::Instance().FinishRead(generation); });
        return r;
    });
}

JsonManager::ReadResult JsonManager::ReadFile(const std::string& path) {
    ReadResult r;
    r.path = path;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        r.status = ReadResult::Status::Missing;
        return r;
    }
    std::string text;
    if (!engine::ReadTextFile(path, text)) {
        r.status = ReadResult::Status::Unreadable;
        r.error = "cannot be read";
        return r;
    }
    std::string_view body(text);
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    try {
        r.document = Value::Parse(body);
    } catch (const std::exception& e) {
        r.status = ReadResult::Status::Unparsable;
        r.error = e.what();
        return r;
    }
    if (!r.document.IsObject()) {
        r.status = ReadResult::Status::Unparsable;
        r.error = std::string("holds a JSON ") + r.document.TypeName() + ", not an object";
        r.document = Value();
    }
    return r;
}

void JsonManager::FinishRead(uint64_t generation) {
    if (generation != generation_ || !pending_.valid()) return;  // applied already, or superseded
    Apply(pending_.get());
}

void JsonManager::CompletePendingRead() {
    if (pending_.valid()) Apply(pending_.get());
}

void JsonManager::Apply(ReadResult r) {
    switch (r.status) {
        case ReadResult::Status::Missing: Debug::Log("File does not exist to read: " + r.path); return;
        case ReadResult::Status::Unreadable:
        case ReadResult::Status::Unparsable:
            Debug::LogError("The save file " + r.path + " " + r.error + "; it is not loaded");
            MoveAside(r.path);
            return;
        case ReadResult::Status::Ok: break;
    }
    Dispose(std::exchange(JObjectData, std::move(r.document)));
    Dispose(std::exchange(lastWritten_, JObjectData));
    ++documentVersion_;
    LoadGameDataSucessed.Invoke(this);
}

// Keeps a damaged save out of the way of the next save, under a name that says what it is.
void JsonManager::MoveAside(const std::string& path) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string target = path + ".unreadable-" + stamp;
    std::error_code ec;
    for (int i = 1; std::filesystem::exists(target, ec); ++i)
        target = path + ".unreadable-" + stamp + "-" + std::to_string(i);
    std::filesystem::rename(path, target, ec);
    if (ec)
        Debug::LogError("Cannot move the unreadable save file " + path + " aside: " + ec.message());
    else
        Debug::LogError("Moved the unreadable save file to " + target);
}

const Value& JsonManager::GetCurrentData() {
    if (documentPending_) TakeBuiltDocument();
    return JObjectData;
}

// The document of the last save, as soon as the writer has built it: it is the
// document until a failed write is reported (then the one the file still holds).
void JsonManager::TakeBuiltDocument() {
    Value doc;
    {
        std::unique_lock lock(writerMutex_);
        writerIdle_.wait(lock, [&] { return builtSequence_ >= lastSequenceIssued_; });
        if (builtSequence_ == lastSequenceIssued_ && !builtDocument_.IsNull()) doc = builtDocument_;
        for (const WriteResult& r : results_)
            if (r.sequence == lastSequenceIssued_) doc = r.document;
    }
    documentPending_ = false;
    Dispose(std::exchange(JObjectData, std::move(doc)));
    ++documentVersion_;
}

const Value* JsonManager::FindRecord(const std::string& sceneName, const std::string& key) {
    const Value& document = GetCurrentData();
    const Value* sectionValue = document.Find(sceneName);
    if (!sectionValue || !sectionValue->IsObject()) return nullptr;
    const Value::Object& section = sectionValue->AsObject();
    SectionIndex& ix = sectionIndex_;
    auto rebuild = [&] {
        ix.documentVersion = documentVersion_;
        ix.sceneName = sceneName;
        ix.section = &section;
        ix.size = section.size();
        ix.positions.clear();
        ix.positions.reserve(section.size());
        for (size_t i = 0; i < section.size(); ++i) ix.positions.try_emplace(section[i].first, i);  // first wins, as Find
    };
    if (ix.documentVersion != documentVersion_ || ix.sceneName != sceneName || ix.section != &section ||
        ix.size != section.size())
        rebuild();
    auto it = ix.positions.find(key);
    if (it != ix.positions.end() && (it->second >= section.size() || section[it->second].first != key)) {
        rebuild();  // the document was changed in place
        it = ix.positions.find(key);
    }
    return it == ix.positions.end() ? nullptr : &section[it->second].second;
}

void JsonManager::ClearArray(const std::string& sceneName) {
    for (auto& [name, scene] : JObjectArray)
        if (name == sceneName) {
            // The scene is saved again with about as many records: room for them up front.
            // The old section may still be the document's or the writer's: it is left to them.
            auto fresh = std::make_shared<SceneRecords::List>();
            fresh->reserve(scene.records->size());
            Dispose(std::exchange(scene.records, std::move(fresh)));
            // Index entries left from the last save are stale, not wrong: they are
            // overwritten as the same keys come back, with no node allocated or freed.
            if (scene.index.size() > 2 * scene.records->capacity() + 64) scene.index.clear();
            return;
        }
    JObjectArray.emplace_back(sceneName, SceneRecords{});
}

void JsonManager::Add(const std::string& sceneName, const std::string& key, SaveRecord value) {
    try {
        SceneRecords* scene = nullptr;
        for (auto& [name, s] : JObjectArray)
            if (name == sceneName) scene = &s;
        if (!scene) throw std::runtime_error("scene \"" + sceneName + "\" was not cleared for saving");
        // The writer may still hold the list: change a copy.
        if (scene->records.use_count() > 1) scene->records = std::make_shared<SceneRecords::List>(*scene->records);
        SceneRecords::List& records = *scene->records;
        auto [it, added] = scene->index.try_emplace(key, records.size());
        if (!added && it->second < records.size() && records[it->second].first == key) {
            records[it->second].second = std::move(value);
            return;
        }
        it->second = records.size();
        records.emplace_back(key, std::move(value));
    } catch (const std::exception& e) {
        Debug::LogError("Cannot add the save record \"" + key + "\": " + e.what());
    }
}

JsonManager::SavedScenes JsonManager::Snapshot() const {
    SavedScenes scenes;
    scenes.reserve(JObjectArray.size());
    for (auto& [name, scene] : JObjectArray) scenes.emplace_back(name, scene.records);
    return scenes;
}

Value JsonManager::BuildDocument(const SavedScenes& scenes) {
    Value::Object top;
    top.reserve(scenes.size());
    for (auto& [name, records] : scenes) {
        Value::Object section;
        section.reserve(records->size());
        for (auto& [key, record] : *records) section.emplace_back(key, record.ToValue());
        top.emplace_back(name, Value(std::move(section)));
    }
    return Value(std::move(top));
}

// The document's text with two-space indents, written straight from the records:
// the same bytes as BuildDocument(scenes).Dump(2).
void JsonManager::WriteText(const SavedScenes& scenes, std::string& out) {
    if (scenes.empty()) {
        out += "{}";
        return;
    }
    out += '{';
    for (size_t i = 0; i < scenes.size(); ++i) {
        out += i ? ",\n  " : "\n  ";
        Value::AppendQuoted(out, scenes[i].first);
        out += ": ";
        const SceneRecords::List& records = *scenes[i].second;
        if (records.empty()) {
            out += "{}";
            continue;
        }
        out += '{';
        for (size_t r = 0; r < records.size(); ++r) {
            out += r ? ",\n    " : "\n    ";
            Value::AppendQuoted(out, records[r].first);
            out += ": ";
            if (records[r].second.IsNull())
                out += "null";
            else
                records[r].second.WriteJson(out, 2, 2);
        }
        out += "\n  }";
    }
    out += "\n}";
}

Value JsonManager::BuildDocument() const { return BuildDocument(Snapshot()); }

std::string JsonManager::SerializeRecords() const {
    std::string out;
    WriteText(Snapshot(), out);
    return out;
}

void JsonManager::SaveGameDataAsync() {
    CompletePendingRead();  // a damaged file is moved aside before it could be replaced
    if (folderPath.empty()) throw std::runtime_error("Cannot save: no save folder");
    // The records are shared, not copied: the writer thread only reads them (a later
    // change to a scene's records copies them first), writes the text straight from
    // them and builds the document the store then holds.
    WriteJob job;
    job.sequence = ++nextSequence_;
    job.folder = folderPath;
    job.path = folderPath + GameConstant::NAME_FILE_SAVE;
    job.scenes = Snapshot();
    lastSequenceIssued_ = job.sequence;
    // Named now, as the file it will be: stored settings reach the disk at the end of
    // this frame, and a restart must find the save even if the writer finishes later.
    if (!hasWritten_ && !nameBeforeFirstWrite_) nameBeforeFirstWrite_ = Prefs::GetSaveGameName();
    Prefs::SetSaveGameName(GameConstant::NAME_FILE_SAVE);
    documentPending_ = true;
    StartWriter();
    {
        std::lock_guard lock(writerMutex_);
        // A save still waiting holds less than this one: this one replaces it.
        if (queued_) garbage_.push_back(std::make_shared<const SavedScenes>(std::move(queued_->scenes)));
        queued_ = std::move(job);
    }
    writerWake_.notify_one();
}

bool JsonManager::IsWriting() const {
    std::lock_guard lock(writerMutex_);
    return queued_.has_value() || writing_;
}

void JsonManager::WaitForWrites() {
    {
        std::unique_lock lock(writerMutex_);
        writerIdle_.wait(lock, [&] { return !queued_ && !writing_; });
    }
    DeliverWriteResults();
}

void JsonManager::WaitUntilIdle() {
    WaitForWrites();
    std::unique_lock lock(writerMutex_);
    if (!garbage_.empty()) {
        freeNow_ = true;
        writerWake_.notify_one();
    }
    writerIdle_.wait(lock, [&] { return !queued_ && !busy_ && garbage_.empty(); });
}

void JsonManager::DeliverWriteResults() {
    std::vector<WriteResult> done;
    {
        std::lock_guard lock(writerMutex_);
        done.swap(results_);
        resultPosted_ = false;
    }
    for (WriteResult& r : done) {
        const bool last = r.sequence == lastSequenceIssued_;
        if (r.ok) {
            hasWritten_ = true;
            nameBeforeFirstWrite_.reset();
            Dispose(std::exchange(lastWritten_, std::move(r.document)));
            if (last && documentPending_) {
                documentPending_ = false;
                Dispose(std::exchange(JObjectData, lastWritten_));
                ++documentVersion_;
            }
            continue;
        }
        Debug::LogError("Cannot write the save file: " + r.error);
        // With no later save on its way, the document is again the one the file holds.
        if (last) {
            Dispose(std::exchange(JObjectData, lastWritten_));
            ++documentVersion_;
            documentPending_ = false;
            if (nameBeforeFirstWrite_) Prefs::SetSaveGameName(*std::exchange(nameBeforeFirstWrite_, std::nullopt));
        }
        SaveGameDataFailed.Invoke(r.error);
    }
}

void JsonManager::StartWriter() {
    if (writer_.joinable()) return;
    {
        std::lock_guard lock(writerMutex_);
        stopWriter_ = false;
    }
    writer_ = std::thread([this] { WriterLoop(); });
}

void JsonManager::StopWriter() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(writerMutex_);
        stopWriter_ = true;  // the loop still writes what is queued before it ends
    }
    writerWake_.notify_all();
    writer_.join();
    writer_ = std::thread();
    // Nobody drains the main-thread queue any more: say it here.
    for (const WriteResult& r : results_)
        if (!r.ok) std::fprintf(stderr, "Cannot write the save file: %s\n", r.error.c_str());
    results_.clear();
}

// Freed by the writer when it next wakes: with the next save, or after this frame's
// work (freeing while the frame allocates would make both wait on the allocator).
void JsonManager::Dispose(Value v) {
    if (v.IsNull()) return;
    Dispose(std::make_shared<const Value>(std::move(v)));
}

void JsonManager::Dispose(std::shared_ptr<const void> p) {
    if (!p) return;
    StartWriter();
    std::unique_lock lock(writerMutex_);
    garbage_.push_back(std::move(p));
    // Without frames (tools, tests, a loop of loads) nothing ends the frame: never let
    // old documents pile up waiting for it.
    if (garbage_.size() >= kMaxGarbage) {
        freeNow_ = true;
        lock.unlock();
        writerWake_.notify_one();
        return;
    }
    ScheduleWakeLocked();
}

void JsonManager::ScheduleWakeLocked() {
    if (wakePosted_) return;
    wakePosted_ = true;
    engine::MainThread::Post([this] {
        {
            std::lock_guard lock(writerMutex_);
            wakePosted_ = false;
            freeNow_ = true;
        }
        writerWake_.notify_one();
    });
}

void JsonManager::WriterLoop() {
    std::unique_lock lock(writerMutex_);
    for (;;) {
        writerWake_.wait(lock, [&] { return queued_ || freeNow_ || stopWriter_; });
        std::optional<WriteJob> job = std::exchange(queued_, std::nullopt);
        // Whatever waits to be freed goes too, after the write.
        std::vector<std::shared_ptr<const void>> trash = std::exchange(garbage_, {});
        freeNow_ = false;
        const bool wrote = job.has_value();
        if (!wrote && trash.empty()) {
            if (stopWriter_) return;
            continue;
        }
        busy_ = true;
        writing_ = wrote;
        lock.unlock();

        WriteResult r;
        if (job) {
            r.sequence = job->sequence;
            // The document first: the main thread may be waiting for it, and need not
            // wait for the disk as well.
            r.document = BuildDocument(job->scenes);
            {
                std::lock_guard built(writerMutex_);
                builtSequence_ = r.sequence;
                builtDocument_ = r.document;
            }
            writerIdle_.notify_all();
            if (!engine::MakeDirectories(job->folder)) {
                r.error = "cannot create the save folder " + job->folder;
            } else {
                textBuffer_.clear();
                WriteText(job->scenes, textBuffer_);
                engine::AtomicWriteOptions options;
                options.backupPath = job->path + ".bak";
                r.ok = engine::WriteFileAtomic(job->path, textBuffer_, &r.error, options);
            }
            job.reset();
            // A large save leaves a large buffer; keep about one save's worth.
            if (textBuffer_.capacity() > 4 * textBuffer_.size() + (1 << 20)) std::string().swap(textBuffer_);
        }
        if (wrote) {
            std::lock_guard done(writerMutex_);
            if (builtSequence_ == r.sequence) builtDocument_ = Value();  // the result carries it now
            results_.push_back(std::move(r));
            writing_ = false;
            if (!resultPosted_ && !stopWriter_) {
                resultPosted_ = true;
                engine::MainThread::Post([this] { DeliverWriteResults(); });
            }
            writerIdle_.notify_all();  // the file is in place; freeing can go on behind
        }
        trash.clear();

        lock.lock();
        busy_ = false;
        writerIdle_.notify_all();
    }
}

void JsonManager::Reset() {
    if (pending_.valid()) pending_.wait();
    pending_ = {};
    WaitForWrites();
    lastWritten_ = Value();
    hasWritten_ = false;
    nameBeforeFirstWrite_.reset();
    ++generation_;
    JObjectArray.clear();
    JObjectData = Value();
    documentPending_ = false;
    ++documentVersion_;
    sectionIndex_ = SectionIndex{};
    folderPath.clear();
    enableEncryption = false;
}

}  // namespace Assets::Scripts
