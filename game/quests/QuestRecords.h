/*
 * Holds a quest's id, text, state and a counted goal as plain data, and lists the fields for the
 * engine.
 */
#pragma once
#include <string>

#include "engine/core/Fields.h"

namespace Assets::Scripts {

// Plain quest records, kept for the editor's data; the game's steps are the hint data.
struct QuestGoal {
    enum class TypeAction { Pick = 0, Interact = 1 };
    int currentAmount = 0;
    int requireAmount = 0;
    TypeAction typeAction = TypeAction::Pick;

    // Counts up by one with no cap at requireAmount: with 3 required, a fourth call gives 4. The
    // owning Quest's questState is not touched.
    void UpdateGoal() { ++currentAmount; }
    void Describe(engine::Fields& f) {
        f.Field("currentAmount", currentAmount);
        f.Field("requireAmount", requireAmount);
        f.Field("typeAction", typeAction);
    }
};

struct Quest {
    enum class QuestState { Wait = 0, Doing = 1, Complete = 2 };
    int id = 0;
    std::string description;
    QuestGoal goal;
    QuestState questState = QuestState::Wait;

    void Describe(engine::Fields& f) {
        f.Field("id", id);
        f.Field("description", description);
        f.Field("goal", goal);
        f.Field("questState", questState);
    }
};

}  // namespace Assets::Scripts
