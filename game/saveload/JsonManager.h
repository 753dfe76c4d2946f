#pragma once
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Value.h"
#include "game/core/Singleton.h"
#include "game/saveload/SaveRecord.h"

namespace Assets::Scripts {

class SerializationSettings;

// The save store: the records of every scene saved since the process started,
// and the document last read from or written to "Gamedata.json".
class JsonManager : public Singleton<JsonManager> {
public:
    // The records of one scene, in the order they were first added: already the
    // scene's section of the document, so a save shares it instead of copying it.
    struct SceneRecords {
        using List = std::vector<std::pair<std::string, SaveRecord>>;  // key -> record
        // Shared with the writer once saved; changed only when nobody else holds it.
        std::shared_ptr<List> records = std::make_shared<List>();
        // Key -> place in records, kept across saves (the same objects come back in the
        // same order); an entry that points elsewhere is stale.
        std::unordered_map<std::string, size_t> index;
    };

    // Scene name -> its records, scenes in the order they were first saved.
    // Never filled from the file.
    std::vector<std::pair<std::string, SceneRecords>> JObjectArray;
    // The document last read or written; null until one of these happened. The
    // writer builds it after a save: read it through GetCurrentData(), which waits.
    engine::Value JObjectData;
    std::string folderPath;
    bool enableDebug = false;
    bool enableEncryption = false;  // copied from the settings, not applied

    // The file has been read and parsed (raised on the main thread).
    static inline engine::Event<JsonManager*> LoadGameDataSucessed;
    // A save could not be written (raised on the main thread, with the reason);
    // the file on disk is the previous one.
    static inline engine::Event<const std::string&> SaveGameDataFailed;

    ~JsonManager();

    // Takes the folder and the encryption switch from the settings, then reads
    // the file named by the stored "SaveGameFileName".
    void Init(const SerializationSettings& settings);
    // Starts reading folder + filename (".json" added when the name has no ".")
    // in the background when the file exists. Only plain file names are accepted.
    void LoadGameData(const std::string& filename);
    void ClearArray(const std::string& sceneName);
    // Sets or adds the record; failures (a scene never cleared) are logged and nothing is added.
    void Add(const std::string& sceneName, const std::string& key, SaveRecord value);
    // Makes every saved scene the current document and hands it to the writer
    // thread, which writes folder + "Gamedata.json" by atomic replace (temporary
    // file, flushed, renamed, folder flushed). Saves land in the order they were
    // made; a save made while another is still waiting replaces it (each holds
    // every scene). A failed write is logged and raised as SaveGameDataFailed on
    // the main thread; the previous file stays, and so does the document last
    // written when no later save is on its way. Throws std::runtime_error only
    // when there is no save folder.
    void SaveGameDataAsync();
    // Waits until every save handed to the writer is on disk, then reports the
    // outcome. Main thread only; reads and quitting call it.
    void WaitForWrites();
    // Also waits until what the writer was given to free is freed (benchmarks
    // measuring a save from a quiet start).
    void WaitUntilIdle();
    // A save waiting for or being written.
    bool IsWriting() const;
    // The document (after a save, once the writer has built it: this waits for it).
    const engine::Value& GetCurrentData();
    // The record under key in the scene's section of the document, or nullptr.
    // Indexed, so restoring a scene of many objects stays linear.
    const engine::Value* FindRecord(const std::string& sceneName, const std::string& key);

    // The text SaveGameDataAsync writes, for the current records.
    std::string SerializeRecords() const;
    // The document for the current records (what the file holds after a save).
    engine::Value BuildDocument() const;

    // A read still running in the background.
    bool IsReading() const { return pending_.valid(); }
    // Waits for a background read and applies its result now. Writes and scene
    // loads call this so nothing acts on a file that is half-read.
    void CompletePendingRead();
    // Back to the state of a fresh process (a new run; tests).
    void Reset();

private:
    friend class Singleton<JsonManager>;
    JsonManager() = default;

    using SavedScenes = std::vector<std::pair<std::string, std::shared_ptr<const SceneRecords::List>>>;
    struct WriteJob {
        uint64_t sequence = 0;
        std::string folder;
        std::string path;
        SavedScenes scenes;
    };
    static void WriteText(const SavedScenes& scenes, std::string& out);
    static engine::Value BuildDocument(const SavedScenes& scenes);
    SavedScenes Snapshot() const;
    struct WriteResult {
        uint64_t sequence = 0;
        bool ok = false;
        std::string error;
        engine::Value document;  // what was written, when it was
    };
    void WriterLoop();
    void StartWriter();
    void StopWriter();
    void DeliverWriteResults();
    // Hands a value to the writer thread to be freed there: dropping a large document
    // is thousands of frees the frame need not wait for.
    void Dispose(engine::Value v);
    void Dispose(std::shared_ptr<const void> p);
    void ScheduleWakeLocked();

    struct ReadResult {
        enum class Status { Ok, Missing, Unreadable, Unparsable } status = Status::Ok;
        std::string path;
        std::string error;
        engine::Value document;
    };
    static ReadResult ReadFile(const std::string& path);
    void FinishRead(uint64_t generation);
    void Apply(ReadResult result);
    static void MoveAside(const std::string& path);

    struct SectionIndex {
        uint64_t documentVersion = 0;
        std::string sceneName;
        const engine::Value::Object* section = nullptr;
        size_t size = 0;
        std::unordered_map<std::string, size_t> positions;
    };
    SectionIndex sectionIndex_;
    uint64_t documentVersion_ = 1;  // bumped whenever this store replaces the document

    std::future<ReadResult> pending_;
    uint64_t generation_ = 0;

    // The writer thread and what it shares with the main thread (under writerMutex_).
    mutable std::mutex writerMutex_;
    std::condition_variable writerWake_;
    std::condition_variable writerIdle_;
    std::thread writer_;
    std::optional<WriteJob> queued_;
    bool busy_ = false;       // writing, or freeing what it was handed
    bool writing_ = false;    // a save taken from the queue and not yet in place
    bool freeNow_ = false;    // the frame that handed things over has ended
    bool wakePosted_ = false;
    bool stopWriter_ = false;
    std::vector<WriteResult> results_;
    std::vector<std::shared_ptr<const void>> garbage_;
    static constexpr size_t kMaxGarbage = 8;
    bool resultPosted_ = false;
    uint64_t builtSequence_ = 0;   // the last save whose document the writer has built
    engine::Value builtDocument_;  // that document, until its result carries it
    std::string textBuffer_;  // the writer's, kept between saves so the text is not regrown each time

    // Main thread: the order of saves and the document the file holds.
    uint64_t nextSequence_ = 0;
    uint64_t lastSequenceIssued_ = 0;
    engine::Value lastWritten_;  // the document of the last successful write or read
    bool documentPending_ = false;  // JObjectData waits for the last save's document
    void TakeBuiltDocument();
    bool hasWritten_ = false;
    std::optional<std::string> nameBeforeFirstWrite_;  // the stored file name to go back to if the first write fails
};

}  // namespace Assets::Scripts
