// The terms table (CSV).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"

// A table that loads is tried in full: each language is made current and each term translated in
// it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    std::string csv(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (engine::Localization::LoadTermsFromText(csv, &error)) {
        for (const std::string& lang : engine::Localization::Languages()) {
            engine::Localization::SetCurrentLanguage(lang);
            for (const std::string& t : engine::Localization::Terms()) (void)engine::Localization::Translate(t);
        }
    }
    // Terms and language are static state, so they are reset even after a failed load.
    engine::Localization::Reset();
    quiet.Clear();
    return 0;
}
