#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace Tallowby::AudioSystem {

// On anything that makes a sound: a template source and the kind it plays as.
class AssignAudio : public engine::Component {
public:
    static constexpr const char* kNoKindMessage =
        "Vui lòng chọn loại âm thanh nếu không sẽ không có âm thanh nào được phát ra";

    bool is3DAudio = false;
    bool is2DSound = false;
    bool is2DMusic = false;
    engine::Ref<engine::AudioSource> audioSource;
    float fadeInDuration = 1;
    float fadeOutDuration = 1;
    bool isRanDomPitch = false;
    engine::Vector2 valuePitchRange{1, 1};

    void Describe(engine::Fields& f) override;

    // Throws std::runtime_error with kNoKindMessage when no kind is chosen.
    void Play();
    void Stop2DMusic();
};

}  // namespace Tallowby::AudioSystem
