#pragma once
#include <string>

namespace engine {
class Fields;
}

namespace Assets::Scripts {

// The game's own addresses (content/config/GameLinks.json): its store page, its
// privacy policy and the support mail box.
struct GameLinks {
    static constexpr const char* kAssetType = "GameLinks";
    std::string storePage;
    std::string privacyPolicy;
    std::string supportMail;
    void Describe(engine::Fields& f);

    // The shipped asset; empty addresses when it is missing (then nothing opens).
    static GameLinks Load();
    // "mailto:" + address + "?subject=" + the escaped subject + "&body=" (spaces as %20).
    static std::string FeedbackMailLink(const std::string& address, const std::string& subject,
                                        const std::string& body = "");
    static inline const std::string FeedbackSubject = "feedbacks for Wraithmoor";
};

}  // namespace Assets::Scripts
