/*
 * Compares the digits on a row of wheels with a stored code and opens a chest on a match. A turned
 * wheel calls CheckPassword, which reads the row through CurrentCode, clears the inherited isLock,
 * hides the lock and uses the chest.
 */
#include "game/world/LockUsePass.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/world/Chest.h"
#include "game/world/LockPassWheel.h"

namespace Assets::Scripts {

namespace {
std::string Lower(std::string s) {
    // Taking unsigned char matters: passing tolower a negative char value is undefined.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    // The blank case has already returned, so a last character exists. For a 4-character string
    // with one space at each end, b is 1, the last is 2, and 2 characters are kept.
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}
}  // namespace

std::string LockUsePass::CurrentCode() const {
    std::string code;
    for (const auto& w : lockPassWheel)
        if (w) code += std::to_string(w->NumberShown());
    return code;
}

void LockUsePass::CheckPassword() {
    // The first turn of any wheel tells the hint system the chest has been found.
    if (isFirst) {
        if (chestObj) chestObj->SetHintShowActive();
        isFirst = false;
    }
    // Comes after the hint step, so the first turn reports the chest even on an open lock. Later
    // turns stop here and do not use the chest again.
    if (!isLock) return;
    if (Lower(passsword) == Lower(Trim(CurrentCode()))) {
        isLock = false;
        gameObject()->SetActive(false);
        if (chestObj) chestObj->Use(nullptr, nullptr, nullptr);
    }
}

void LockUsePass::Describe(engine::Fields& f) {
    ItemLockBase::Describe(f);
    f.Field("passsword", passsword);
    f.Field("chestObj", chestObj);
    f.Field("lockPassWheel", lockPassWheel);
    f.Field("isFirst", isFirst);
    f.Operation("CheckPassword", [this] { CheckPassword(); });
    f.Operation("CurrentCode", [this] { return CurrentCode(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::LockUsePass, "LockUsePass");
