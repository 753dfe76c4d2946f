#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/PlayerScore.h"

namespace engine {
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace Assets::Scripts {

// One row of a leaderboard: rank, picture, name and time; the first three ranks
// wear a gold, silver or bronze badge and a lit background.
class HightScoreItem : public engine::Component {
  public:
    engine::Ref<engine::Text> rankText, nameText, timeText;
    engine::Ref<engine::RawImage> imgComponent;  // the player's picture
    engine::Ref<engine::Image> rankImage;
    std::string PlayerId;
    engine::Ref<engine::Image> background;
    bool isSetup = false;                             // first set-up done
    std::shared_ptr<engine::ProfilePicture> picture;  // the entry's picture (PNG), empty until it arrives

    void InitData(const PlayerScore& entry);
    // Shows nothing (an index without an entry).
    void Clear();

    // A profile picture onto an image (grey until it has arrived).
    static void ShowPicture(engine::RawImage* img, const std::shared_ptr<engine::ProfilePicture>& picture);
    // "hh:mm:ss" of a score in seconds; whole days are dropped (90 000 s is 01:00:00).
    static std::string TimeText(int64_t seconds);
    // The badge colour of ranks 1–3 (gold, silver, bronze); false for any other rank.
    static bool BadgeColor(int64_t rank, float rgb[3]);

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;

  private:
    void Fill(const PlayerScore& entry);
    engine::Subscription pictureSub_;
};

}  // namespace Assets::Scripts
