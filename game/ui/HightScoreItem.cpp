/*
 * Fills one leaderboard row from a score entry and fills it again when that player's picture is
 * reported later. InitData stores the player id, draws what is known and subscribes to the
 * services manager's picture event; the handler compares ids and passes a match to Fill. Clear
 * empties the row but keeps the subscription, which lasts until OnDestroy.
 */
#include "game/ui/HightScoreItem.h"

#include <cstdio>
#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/GameServicesManager.h"
#include "game/ui/ProfilePictures.h"

WM_REGISTER_COMPONENT(Assets::Scripts::HightScoreItem, "HightScoreItem");

namespace Assets::Scripts {

std::string HightScoreItem::TimeText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // Keeps hours below 24. For 3725 s: 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 % 60 = 5,
    // which gives "01:02:05".
    const int64_t inDay = seconds % 86400;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(inDay / 3600),
                  static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
    return buf;
}

bool HightScoreItem::BadgeColor(int64_t rank, float rgb[3]) {
    static const float colours[3][3] = {
        {1.0f, 0.682f, 0.0f}, {0.6117647f, 0.6196079f, 0.6235294f}, {0.6431373f, 0.5058824f, 0.3647059f}};
    // Has to come before the table is indexed with rank - 1; on false, rgb keeps what the caller
    // put in.
    if (rank < 1 || rank > 3) return false;
    for (int i = 0; i < 3; ++i) rgb[i] = colours[rank - 1][i];
    return true;
}

void HightScoreItem::Awake() {
    if (!background) background = GetComponent<engine::Image>();
}

void HightScoreItem::Fill(const PlayerScore& entry) {
    if (rankText) rankText->SetText(std::to_string(entry.rank));
    picture = entry.image;
    ShowPicture(imgComponent.Get(), entry.image);
    if (nameText) nameText->SetText(entry.displayName);
    if (timeText) timeText->SetText(TimeText(entry.score));
    float rgb[3] = {0, 0, 0};
    const bool medal = BadgeColor(entry.rank, rgb);
    if (rankImage) {
        rankImage->gameObject()->SetActive(medal);
        if (medal) rankImage->color = engine::Color(rgb[0], rgb[1], rgb[2], 1);
    }
    if (background) background->SetEnabled(medal);
}

void HightScoreItem::ShowPicture(engine::RawImage* img, const std::shared_ptr<engine::ProfilePicture>& pic) {
    if (!img) return;
    auto tex = ProfilePictures::TextureOf(pic);
    // A null texture is set too, so a reused row drops the previous player's picture.
    img->SetTexture(tex);
    // Until it arrives the frame shows a plain grey square.
    img->color = tex ? engine::Color(1, 1, 1, 1) : engine::Color(0.35f, 0.35f, 0.35f, 1);
}

void HightScoreItem::Clear() {
    PlayerId.clear();
    picture.reset();
    ShowPicture(imgComponent.Get(), nullptr);
    for (auto* t : {rankText.Get(), nameText.Get(), timeText.Get()})
        if (t) t->SetText("");
    if (rankImage) rankImage->gameObject()->SetActive(false);
    if (background) background->SetEnabled(false);
}

void HightScoreItem::InitData(const PlayerScore& entry) {
    // Set before filling because the handler below matches by the current id: a row reused for
    // another player then ignores pictures of the earlier one.
    PlayerId = entry.id;
    try {
        Fill(entry);
    } catch (const std::exception& e) {
        // The error is logged and goes no further, so the subscription below is still made and a
        // later picture event can fill the row.
        engine::Debug::LogError(std::string("HightScoreItem: ") + e.what());
    }
    // One subscription serves every later InitData on this row; a second would fill it twice per
    // event.
    if (!pictureSub_.active())
        pictureSub_ = GameServicesManager::LoadImagesProfileSuccess.Subscribe(
            [this](GameServicesManager*, const PlayerScore& loaded) {
                if (loaded.id == PlayerId) Fill(loaded);
            });
}

// The event is static and its handler holds this row's pointer, so it must not outlive the row.
void HightScoreItem::OnDestroy() { pictureSub_.Cancel(); }

void HightScoreItem::Describe(engine::Fields& f) {
    f.Field("rankText", rankText);
    f.Field("nameText", nameText);
    f.Field("timeText", timeText);
    f.Field("imgComponent", imgComponent);
    f.Field("rankImage", rankImage);
    f.Field("PlayerId", PlayerId);
    f.Field("background", background);
}

}  // namespace Assets::Scripts
