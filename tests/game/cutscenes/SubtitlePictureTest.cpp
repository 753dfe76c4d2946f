// What a player sees of a subtitle, through the offscreen driver: a boxed line at
// the bottom of the safe area, drawn in every language, readable on a bright picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/Device.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/cutscenes/SubTextControl.h"
#include "support/Harness.h"
#include "support/OffscreenView.h"

namespace {

using namespace Assets::Scripts;
using wmtest::Harness;

struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    double At(int x, int yUp) const {
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - yUp) * w + x) * 4];
        return (p[0] + p[1] + p[2]) / 3.0;
    }
    // Pixels of r brighter than `above`, and the mean of the others.
    void Split(const engine::Rect& r, double above, int& bright, double& darkMean) const {
        bright = 0;
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
                double v = At(x, y);
                if (v > above)
                    ++bright;
                else {
                    sum += v;
                    ++n;
                }
            }
        darkMean = n ? sum / n : 0;
    }
};

TEST(SubtitlePicture, BoxedLineSitsAtTheBottomOfTheSafeAreaInEveryLanguage) {
    wmtest::OffscreenView view;
    std::string error = view.Open(1280, 720);
    ASSERT_TRUE(error.empty()) << error;
    // A notch on the left and a home bar at the bottom.
    const engine::Rect safe{60, 34, 1160, 686};
    engine::Device::SetSafeArea(safe);
    Harness& h = *view.h;
    ASSERT_NE(h.LoadScene("CutsceneLab"), nullptr);
    auto* volume = Harness::Find("Settings")->GetComponent<engine::PostProcessVolume>();
    volume->profile.TryGetFilmGrain()->active = false;
    volume->profile.TryGetVignette()->active = false;
    h.Step(2);
    CutSceneManager::Instance()
        ->PlayMiniCutsceneLibraryBlood();  // no subtitles of its own: a bright flash at 2.2 s
    h.Step(1);
    auto* label = Harness::Find("CutsceneUI/SafeArea/SubtitleBox/Label")->GetComponent<engine::Text>();
    // The longest line of the meet-the-boss track, over the brightest moment of the shot.
    h.RunFor(2.25f);
    ASSERT_TRUE(Harness::Find("Cutscenes/LibraryBlood/Flash")->activeInHierarchy());
    for (const char* language : {"English", "Chinese", "Russian", "Vietnamese", "German"}) {
        SCOPED_TRACE(language);
        engine::Localization::SetCurrentLanguage(language);
        label->text = SubTextControl::LineText("Sub_MeetMom_02");
        Harness::Find("CutsceneUI/SafeArea/SubtitleBox")->SetActive(true);
        h.Step(1, 0.001f);
        Shot s;
        ASSERT_TRUE(view.Draw(true, s.w, s.h, s.px));
        const engine::Rect box = Harness::Find("CutsceneUI/SafeArea/SubtitleBox")
                                     ->GetComponent<engine::RectTransform>()
                                     ->ScreenRect();
        EXPECT_GE(box.xMin(), safe.xMin());
        EXPECT_LE(box.xMax(), safe.xMax());
        EXPECT_GE(box.yMin(), safe.yMin()) << "above the home bar";
        EXPECT_LT(box.yMin(), safe.yMin() + 80) << "at the bottom";
        int bright = 0;
        double back = 0;
        s.Split(box, 170, bright, back);
        EXPECT_GT(bright, 300) << "the line is drawn";
        EXPECT_LT(back, 60) << "on a dark box";
        // The picture just above the box is bright: the box is what keeps the line readable.
        int aboveBright = 0;
        double aboveBack = 0;
        s.Split({box.xMin(), box.yMax() + 6, box.width, 30}, 255, aboveBright, aboveBack);
        EXPECT_GT(aboveBack, back + 20);
        if (std::string(language) == "Chinese")
            view.rs->Screenshot(std::string(WM_TEST_TMP_DIR) + "/subtitle-chinese.png", &error);
    }
    engine::Localization::SetCurrentLanguage("English");
    view.Close();
}

}  // namespace
