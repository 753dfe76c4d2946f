#pragma once
#include "engine/core/Fields.h"
#include "game/core/GameModeEnum.h"

namespace Assets::Scripts {

// One record per game mode, under the fields' authored names.
template <class T>
struct ModeTable {
    T PracticeMode;
    T EasyMode;
    T NormalMode;
    T HardMode;
    T ExtremeMode;

    // The record of a mode 0-4; nullptr for any other value.
    const T* ForMode(int mode) const {
        switch (static_cast<GameModeEnum>(mode)) {
            case GameModeEnum::Practice: return &PracticeMode;
            case GameModeEnum::Easy: return &EasyMode;
            case GameModeEnum::Normal: return &NormalMode;
            case GameModeEnum::Hard: return &HardMode;
            case GameModeEnum::Extreme: return &ExtremeMode;
        }
        return nullptr;
    }

    void DescribeModes(engine::Fields& f) {
        f.Field("PracticeMode", PracticeMode);
        f.Field("EasyMode", EasyMode);
        f.Field("NormalMode", NormalMode);
        f.Field("HardMode", HardMode);
        f.Field("ExtremeMode", ExtremeMode);
    }
};

}  // namespace Assets::Scripts
