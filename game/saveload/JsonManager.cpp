#include "game/saveload/JsonManager.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>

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
    JObjectData = std::move(r.document);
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

const Value* JsonManager::FindRecord(const std::string& sceneName, const std::string& key) {
    const Value& document = JObjectData;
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
            scene = SceneRecords{};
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
        auto [it, added] = scene->index.try_emplace(key, scene->records.size());
        if (added)
            scene->records.emplace_back(key, std::move(value));
        else
            scene->records[it->second].second = std::move(value);
    } catch (const std::exception& e) {
        Debug::LogError("Cannot add the save record \"" + key + "\": " + e.what());
    }
}

Value JsonManager::BuildDocument() const {
    Value::Object top;
    top.reserve(JObjectArray.size());
    for (auto& [name, scene] : JObjectArray) {
        Value::Object records;
        records.reserve(scene.records.size());
        for (auto& [key, record] : scene.records) records.emplace_back(key, record.value());
        top.emplace_back(name, Value(std::move(records)));
    }
    return Value(std::move(top));
}

std::string JsonManager::SerializeRecords() const { return BuildDocument().Dump(2); }

void JsonManager::SaveGameDataAsync() {
    CompletePendingRead();  // a damaged file is moved aside before it could be replaced
    if (folderPath.empty()) throw std::runtime_error("Cannot save: no save folder");
    if (!engine::MakeDirectories(folderPath)) throw std::runtime_error("Cannot create the save folder " + folderPath);
    std::string path = folderPath + GameConstant::NAME_FILE_SAVE;
    Value document = BuildDocument();
    textBuffer_.clear();
    document.DumpTo(textBuffer_, 2);
    std::string error;
    engine::AtomicWriteOptions options;
    options.backupPath = path + ".bak";
    if (!engine::WriteFileAtomic(path, textBuffer_, &error, options))
        throw std::runtime_error("Cannot write the save file: " + error);
    JObjectData = std::move(document);
    ++documentVersion_;
    Prefs::SetSaveGameName(GameConstant::NAME_FILE_SAVE);
}

void JsonManager::Reset() {
    if (pending_.valid()) pending_.wait();
    pending_ = {};
    ++generation_;
    JObjectArray.clear();
    JObjectData = Value();
    ++documentVersion_;
    sectionIndex_ = SectionIndex{};
    folderPath.clear();
    enableEncryption = false;
}

}  // namespace Assets::Scripts
