#pragma once
#include <string>

namespace Assets::Scripts {

// The build's version code, logged at start and shown on the settings screen.
class VersionBundleCode {
public:
    static inline const std::string BundleVersionCode = "27";
};

}  // namespace Assets::Scripts
