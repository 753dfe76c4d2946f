#pragma once
#include <string>

#include "engine/core/Fields.h"

namespace Assets::Scripts {

// One spoken line of a subtitle track.
class Sub {
public:
    std::string textSub;       // localisation key
    float startAfterTime = 0;  // pause before the line, from the end of the previous one
    float duration = 0;        // how long the line stays

    void Describe(engine::Fields& f) {
        f.Field("textSub", textSub);
        f.Field("startAfterTime", startAfterTime);
        f.Field("duration", duration);
    }
};

}  // namespace Assets::Scripts
