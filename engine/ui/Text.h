#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A text label. The renderer shapes and draws `text`; the state is all here.
class Text : public Graphic {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                           LowerLeft, LowerCenter, LowerRight };

    std::string text;
    int fontSize = 32;
    Alignment alignment = Alignment::MiddleCenter;
    bool resizeTextForBestFit = false;
    std::string font;  // empty: the default font for the language

    void SetText(const std::string& t) { text = t; }
    void Describe(Fields& f) override;
};

}  // namespace engine
