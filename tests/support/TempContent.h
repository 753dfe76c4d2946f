#pragma once
// A throw-away content root for fixtures: the real project.json plus files a test writes.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Content.h"
#include "engine/assets/SceneBuilder.h"

namespace wmtest {

class TempContent {
public:
    explicit TempContent(const std::string& dir) : previous_(engine::Content::Root()), dir_(dir) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ + "/scenes");
        std::filesystem::create_directories(dir_ + "/prefabs");
        std::filesystem::create_directories(dir_ + "/config");
        std::filesystem::copy_file(previous_ + "/project.json", dir_ + "/project.json");
        engine::Content::SetRoot(dir_);
        engine::Prefabs::ClearCache();
    }
    ~TempContent() {
        engine::Content::SetRoot(previous_);
        engine::Prefabs::ClearCache();
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + relative).parent_path());
        std::ofstream(dir_ + "/" + relative, std::ios::binary) << text;
    }
    const std::string& dir() const { return dir_; }

private:
    std::string previous_;
    std::string dir_;
};

}  // namespace wmtest
