#pragma once
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/saveload/SerializationPath.h"

namespace Assets::Scripts {

// The save settings asset (content/config/SerializationSettings.json).
// Only SerializePath is used; EncryptData is copied to the store without effect
// (the file is always plain JSON), and nothing reads the other two.
class SerializationSettings {
public:
    static constexpr const char* kAssetType = "SerializationSettings";

    // An object-template path and the template (a prefab name).
    struct RuntimeSaveablePath {
        std::string path;
        std::string prefab;
        void Describe(engine::Fields& f) {
            f.Field("path", path);
            f.Field("prefab", prefab);
        }
    };

    bool EncryptData = false;
    SerializationPath SerializePath = SerializationPath::GameSavesPath;
    std::string EncryptionKey;
    std::vector<RuntimeSaveablePath> runtimeSaveablePaths;

    void Describe(engine::Fields& f) {
        f.Field("EncryptData", EncryptData);
        f.Field("SerializePath", SerializePath);
        f.Field("EncryptionKey", EncryptionKey);
        f.Field("runtimeSaveablePaths", runtimeSaveablePaths);
    }
};

}  // namespace Assets::Scripts
