#pragma once
#include <memory>

namespace engine {
struct ProfilePicture;
class Texture2D;
}  // namespace engine

namespace Assets::Scripts {

// Profile pictures (PNG from the game services) as textures for the leaderboard's
// pictures, decoded once per picture however often a recycled row shows it.
class ProfilePictures {
  public:
    // Empty when the picture has not arrived or does not decode.
    static std::shared_ptr<engine::Texture2D> TextureOf(
        const std::shared_ptr<engine::ProfilePicture>& picture);
    static void Clear();
};

}  // namespace Assets::Scripts
