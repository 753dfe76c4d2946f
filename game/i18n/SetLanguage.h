#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Assets::Scripts {

// A language button: switches the interface language and stores the choice.
class SetLanguage : public engine::Component {
public:
    std::string _Language;

    // Raised with the button after a language was made current.
    static engine::Event<SetLanguage*>& OnSetCurrentLanguage();

    // Bound to the button with its index on the language screen.
    void ApplyLanguage(int id);
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
