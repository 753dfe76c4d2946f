#pragma once
#include <string>

#include "engine/core/Event.h"
#include "game/world/ItemBase.h"

namespace Assets::Scripts {

// A lettered book for the book shelf; the shelf hears when one is taken.
class BookOfShelf : public ItemBase {
public:
    std::string BookKey;  // one letter
    static inline engine::Event<const std::string&> OnGetItem;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    // A solved shelf's books can no longer be taken.
    void OnCompleteBookShelfHandler();
    engine::Subscription onComplete_;
};

}  // namespace Assets::Scripts
