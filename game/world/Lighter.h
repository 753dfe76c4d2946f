/*
 * Declares two carried items that tie an effect to being held, by overriding Use and Drop as a
 * pair. Use starts the effect and Drop ends it, so a change to one usually needs its counterpart
 * in the other.
 */
#pragma once
#include "game/world/ItemBase.h"

namespace engine {
// The declaration is enough for the Ref member; code that calls into Light includes its full
// header.
class Light;
}

namespace Assets::Scripts {

// Lights its flame while held; lights candles.
class Lighter : public ItemBase {
public:
    engine::Ref<engine::Light> light;
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void Drop(engine::Transform* dropItemPoint) override;
    void Describe(engine::Fields& f) override;

protected:
    const char* FirstTakeEvent() const override;
};

// Plays its tune on a loop while carried.
class MusicBoxItem : public ItemBase {
public:
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void Drop(engine::Transform* dropItemPoint) override;

protected:
    const char* FirstTakeEvent() const override;
};

}  // namespace Assets::Scripts
