/*
 * Points the engine's global content root at a temporary folder for as long as the object lives,
 * then puts the earlier root back and deletes the folder. The prefab cache is cleared after both
 * switches, so prefabs cached under one root are not served under the other. Nested objects must
 * end in reverse order of creation.
 */
#pragma once
// A throw-away content root for fixtures: the real project.json plus files a test writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Content.h"
#include "engine/assets/SceneBuilder.h"

namespace wmtest {

class TempContent {
public:
    // dir is made unique per test and process, so tests may run side by side.
    explicit TempContent(const std::string& dir) : previous_(engine::Content::Root()), dir_(Unique(dir)) {
        // Leftovers go first, since copy_file below throws if its target already exists.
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
        // With an error code remove_all reports failure instead of throwing, which would end the
        // process from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + relative).parent_path());
        std::ofstream(dir_ + "/" + relative, std::ios::binary) << text;
    }
    const std::string& dir() const { return dir_; }

private:
    // "/tmp/c" in test Suite.Name of process 42 becomes "/tmp/c-Suite.Name-42". Outside a running
    // test the tag is "x".
    static std::string Unique(const std::string& dir) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string tag = info ? std::string(info->test_suite_name()) + "." + info->name() : "x";
        return dir + "-" + tag + "-" + std::to_string(::getpid());
    }
    std::string previous_;
    std::string dir_;
};

}  // namespace wmtest
