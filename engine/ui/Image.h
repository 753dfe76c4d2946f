#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A picture or a plain coloured rectangle; `Filled` images show fillAmount of themselves.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };

    std::string sprite;  // content path of the picture; empty draws the colour
    Type type = Type::Simple;
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    void SetFillAmount(float v);
    void Describe(Fields& f) override;
};

}  // namespace engine
