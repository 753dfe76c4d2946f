/*
 * Loads a subtitle track by asset name; a name that fails the check is refused before it reaches
 * the resource loader, and both kinds of failure are logged and give null.
 */
#include "game/cutscenes/SubData.h"

#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace Assets::Scripts {

std::shared_ptr<SubData> SubData::Load(const std::string& name) {
    if (!engine::Content::IsSafeName(name)) {
        engine::Debug::LogError("Subtitles: '" + name + "' is not a track name");
        return nullptr;
    }
    auto data = engine::Resources::Load<SubData>(name);
    if (!data)
        engine::Debug::LogError("Subtitles: no track '" + name + "' (content/config/" + name + ".json)");
    return data;
}

}  // namespace Assets::Scripts
