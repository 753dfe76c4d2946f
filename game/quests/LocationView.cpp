/*
 * Keeps a marker on screen over the object of a chosen quest and writes the player's distance to
 * it. ShowHint picks the target and raises isShow; LateUpdate does the rest, projecting the target
 * through the camera, keeping the result near the screen and moving the marker there. Positions
 * are worked out in screen pixels and turned into canvas units at the last step. Coming close to
 * the target lowers isShow until the next ShowHint.
 */
#include "game/quests/LocationView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerController.h"
#include "game/quests/HintManager.h"

namespace Assets::Scripts {

void LocationView::Start() {
    PlayerController* p = PlayerController::Instance();
    // Without a player the marker's own transform stands in, so the reference is still filled.
    player.Reset(p ? p->transform() : transform());
    if (!mainCam) {
        // The second enabled camera draws the play view where a scene has two; else the only one.
        std::vector<engine::Camera*> cams;
        for (auto* c : engine::FindObjectsOfType<engine::Camera>())
            if (c->isActiveAndEnabled()) cams.push_back(c);
        if (!cams.empty()) mainCam.Reset(cams.size() > 1 ? cams[1] : cams[0]);
    }
    if (!myRect) myRect.Reset(GetComponent<engine::RectTransform>());
}

void LocationView::ShowHint(int questID) {
    HintManager* m = HintManager::Instance();
    QuestObject* q = m ? m->GetQuestObjectByID(questID) : nullptr;
    if (q) {
        objectForShowHint.Reset(q->gameObject());
        isShow = true;
    } else {
        // An unknown quest turns off a marker that was already showing, even though the former
        // target stays stored.
        isShow = false;
    }
}

void LocationView::LateUpdate() {
    if (!myRect) return;
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    engine::Canvas* canvas = engine::Canvas::Of(myRect.Get());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Takes pixels from the bottom left corner. Dividing by the canvas scale gives canvas units:
    // at scale 2, pixel 600 becomes 300.
    auto place = [&](float x, float y) {
        myRect->anchorMin = myRect->anchorMax = {0, 0};
        myRect->anchoredPosition = {x / scale, y / scale};
    };
    if (!objectForShowHint || !isShow || !player || !mainCam) {
        // Hidden by position: on a screen 1920 wide the marker goes to x = 3840, well past the
        // right edge.
        place(2 * w, h);
        return;
    }
    engine::Vector3 target = objectForShowHint->transform()->position();
    distance = engine::Vector3::Distance(player->position(), target);
    // The cast drops the fraction, so 7.9 reads "7m".
    if (textDistance) textDistance->text = std::to_string(static_cast<int>(distance)) + "m";
    // Takes effect on the next frame; this one still places the marker.
    if (distance < 1) isShow = false;
    // Half the marker's size, multiplied by the scale because the limits below are in pixels.
    const float hw = myRect->sizeDelta.x * scale * 0.5f, hh = myRect->sizeDelta.y * scale * 0.5f;
    screenPos = mainCam->WorldToScreenPoint(target, engine::Screen::width, engine::Screen::height);
    // A negative dot product means the target is behind the player, where the projected x cannot
    // be used as it is. The marker goes to the opposite side: with a width of 1920, x = 300
    // becomes 1920, and x = 1500 becomes hw.
    if (engine::Vector3::Dot(target - player->position(), player->forward()) < 0)
        screenPos.x = w * 0.5f > screenPos.x ? w : hw;
    screenPos.x = std::clamp(screenPos.x, hw, w);
    // The inner max keeps the upper bound from falling below the lower one when the marker is
    // taller than the screen, which std::clamp does not allow.
    screenPos.y = std::clamp(screenPos.y, hh, std::max(hh, h - hh));
    gameObject()->SetActive(true);
    place(screenPos.x, screenPos.y);
}

void LocationView::Describe(engine::Fields& f) {
    f.Field("objectForShowHint", objectForShowHint);
    f.Field("isShow", isShow);
    f.Field("mainCam", mainCam);
    f.Field("textDistance", textDistance);
    f.Field("myRect", myRect);
    // Holds the last measured value, since LateUpdate returns before measuring while the marker is
    // hidden.
    f.Field("distance", distance);
    f.Operation("ShowHint", [this](int id) { ShowHint(id); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::LocationView, "LocationView");
