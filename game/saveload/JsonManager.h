#pragma once
#include <cstdint>
#include <future>
#include <string>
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
    // The records of one scene, in the order they were first added.
    struct SceneRecords {
        std::vector<std::pair<std::string, SaveRecord>> records;
        std::unordered_map<std::string, size_t> index;
    };

    // Scene name -> its records, scenes in the order they were first saved.
    // Never filled from the file.
    std::vector<std::pair<std::string, SceneRecords>> JObjectArray;
    // The document last read or written; null until one of these happened.
    engine::Value JObjectData;
    std::string folderPath;
    bool enableDebug = false;
    bool enableEncryption = false;  // copied from the settings, not applied

    // The file has been read and parsed (raised on the main thread).
    static inline engine::Event<JsonManager*> LoadGameDataSucessed;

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
    // Writes every saved scene to folder + "Gamedata.json" by atomic replace and
    // makes it the current document. Runs to completion; throws std::runtime_error
    // when the file cannot be written (the previous file is then left as it was).
    void SaveGameDataAsync();
    const engine::Value& GetCurrentData() const { return JObjectData; }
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
    std::string textBuffer_;  // kept between saves so the text is not regrown each time
    uint64_t generation_ = 0;
};

}  // namespace Assets::Scripts
