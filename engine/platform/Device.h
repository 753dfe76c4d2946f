#pragma once
#include <string>

#include "engine/math/Rect.h"

namespace engine {

enum class SystemLanguage {
    Unknown, English, Chinese, German, Italian, French, Spanish, Portuguese, Russian, Vietnamese,
    Japanese, Korean, Arabic, Dutch, Polish, Turkish,
};

// Facts about the device the game runs on.
class Device {
public:
    // From the locale: LANGUAGE (first entry), LC_ALL, LC_MESSAGES, then LANG.
    static SystemLanguage systemLanguage();
    // "it_IT.UTF-8", "pt-BR", "zh_CN", "C" ... -> the language; Unknown when none is named.
    static SystemLanguage LanguageFromLocale(const std::string& locale);
    static const char* LanguageName(SystemLanguage l);
    // Tests and the command line pin the language; Unknown goes back to the locale.
    static void OverrideSystemLanguage(SystemLanguage l);

    // Screen size in pixels (the renderer sets it from the window; 1280x720 headless).
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int w, int h);
    // The part of the screen free of notches and rounded corners (the whole screen unless set).
    static Rect SafeArea();
    static void SetSafeArea(const Rect& r);
};

}  // namespace engine
