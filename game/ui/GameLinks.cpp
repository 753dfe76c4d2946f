/*
 * Loads the game's addresses from the links asset and builds the link for a feedback mail.
 */
#include "game/ui/GameLinks.h"

#include "engine/assets/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/platform/Url.h"

namespace Assets::Scripts {

void GameLinks::Describe(engine::Fields& f) {
    f.Field("storePage", storePage);
    f.Field("privacyPolicy", privacyPolicy);
    f.Field("supportMail", supportMail);
}

GameLinks GameLinks::Load() {
    // The caller gets its own copy; each call that finds no asset logs the error again.
    if (auto l = engine::Resources::Load<GameLinks>("GameLinks")) return *l;
    engine::Debug::LogError("GameLinks: no links asset; store, privacy and mail links stay closed");
    return {};
}

std::string GameLinks::FeedbackMailLink(const std::string& address, const std::string& subject,
                                        const std::string& body) {
    // Only subject and body are escaped; the address goes in as given, and an empty body still
    // leaves "&body=" at the end.
    return "mailto:" + address + "?subject=" + engine::Url::Escape(subject) +
           "&body=" + engine::Url::Escape(body);
}

}  // namespace Assets::Scripts
