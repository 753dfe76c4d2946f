#pragma once
#include <map>
#include <string>

#include "Plans.h"

namespace scenebuild {

struct Inputs {
    Json walkthrough;                   // content/design/walkthrough.json
    Json looks;                         // content/design/plans/looks.json
    std::map<std::string, Json> templates;  // content/templates/*.json by file stem
    std::string audioDir;               // where clips live (content/audio)
};

// Builds one play scene file from its plan. Problems that do not stop the
// build (an object with no room on the map) are appended to warnings.
Json BuildScene(const std::string& sceneName, const Json& plan, const Inputs& in, std::string& warnings);

}  // namespace scenebuild
