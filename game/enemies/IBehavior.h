#pragma once

namespace Assets::Scripts {

// The boss's states, each served by one behaviour component on the boss.
enum class TypeBehavior : int { Attack = 0, Pantrol = 1, Idle = 2, ChasePlayer = 3, ChaseSound = 4, Howl = 5, LookAround = 6, Die = 7 };

class IBehavior {
public:
    virtual ~IBehavior() = default;
    virtual void UpdateBehaviorState() = 0;
    virtual TypeBehavior GetType() const = 0;
    virtual void ResetBehavior() = 0;
};

// What the attack animation calls.
class IAttack {
public:
    virtual ~IAttack() = default;
    virtual void AttackPlayer() = 0;
};

}  // namespace Assets::Scripts
