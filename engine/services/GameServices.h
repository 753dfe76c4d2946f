#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A profile picture: an encoded image (PNG) and where it came from. Empty until it arrives.
struct ProfilePicture {
    std::string path;
    std::vector<unsigned char> png;
    bool empty() const { return png.empty(); }
};

struct LeaderboardScore {
    std::string userId;
    int64_t value = 0;
    int64_t rank = 0;  // 1 = best
};

struct UserProfile {
    std::string id;
    std::string displayName;
    // Filled in when the picture arrives, which may be after the profile itself.
    std::shared_ptr<ProfilePicture> picture = std::make_shared<ProfilePicture>();
};

// The game-services platform: sign-in, leaderboards (lower scores are better), profiles
// with pictures, the platform's own screens. Every call returns at once; its answer comes
// later on the main thread (at the end of a frame), as a networked provider's would.
class IGameServices {
public:
    virtual ~IGameServices() = default;
    virtual bool IsInitialised() const = 0;
    // Signs in; done(signedIn) on the main thread.
    virtual void Initialise(std::function<void(bool)> done = {}) = 0;
    virtual void SignOut() = 0;
    virtual void ReportScore(const std::string& board, int64_t value, std::function<void(bool)> done = {}) = 0;
    virtual void LoadScores(const std::string& board,
                            std::function<void(const std::string&, std::vector<LeaderboardScore>)> done) = 0;
    virtual void LoadLocalUserScore(const std::string& board,
                                    std::function<void(const std::string&, std::optional<LeaderboardScore>)> done) = 0;
    virtual UserProfile LocalUser() const = 0;
    virtual void LoadUsers(const std::vector<std::string>& ids, std::function<void(std::vector<UserProfile>)> done) = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowNativeAlert(const std::string& title, const std::string& message) = 0;
    // Blocks until work already asked for has finished and its answers are queued (tests, quitting).
    virtual void Flush() {}
};

// The provider the game talks to. The local one is made on first use; another (a networked
// platform, or a test double) can be put in its place.
class GameServices {
public:
    static IGameServices& Get();
    static void SetProvider(std::unique_ptr<IGameServices> provider);  // null: back to the local provider
    static bool HasProvider();
};

}  // namespace engine
