/*
 * Opens a configured link when the button on the same object is clicked, resolving the link's name
 * at click time.
 */
#include "game/ui/OpenUrl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Url.h"
#include "engine/ui/Button.h"
#include "game/ui/GameLinks.h"

WM_REGISTER_COMPONENT(Assets::Scripts::OpenUrl, "OpenUrl");

namespace Assets::Scripts {

void OpenUrl::Awake() {
    btnMain = GetComponent<engine::Button>();
    if (btnMain) sub_ = btnMain->onClick.AddListener([this] { Open(); });
}

// Just the two names below are looked up, by exact match; other text is returned unchanged as the
// address.
std::string OpenUrl::Address() const {
    if (linkToOpen == "storePage") return GameLinks::Load().storePage;
    if (linkToOpen == "privacyPolicy") return GameLinks::Load().privacyPolicy;
    return linkToOpen;
}

// An empty address, such as a link left blank, opens nothing.
void OpenUrl::Open() {
    const std::string a = Address();
    if (!a.empty()) engine::Url::Open(a);
}

void OpenUrl::Describe(engine::Fields& f) {
    f.Field("linkToOpen", linkToOpen);
    f.Field("btnMain", btnMain);
    f.Operation("Open", [this] { Open(); });
}

}  // namespace Assets::Scripts
