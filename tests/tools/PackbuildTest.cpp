// The pack tool: which files land in which pack and folder, manifests that match the
// zips, the same bytes from the same content, and clear refusals of bad layouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/assets/AssetPacks.h"
#include "engine/assets/Content.h"
#include "engine/core/Sha256.h"
#include "engine/core/Value.h"
#include "engine/platform/Paths.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// The code stays -1 if the tool could not be started or did not exit normally.
struct ToolRun {
    int code = -1;
    std::string output;
};

// The arguments pass through a shell, so callers quote their paths. Error output is merged into
// the same text, which lets tests look for refusal messages in it.
ToolRun RunPackbuild(const std::string& args) {
    ToolRun r;
    FILE* p = popen((std::string("'") + WM_PACKBUILD_BINARY + "' " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Slurp(const fs::path& p) {
    std::string s;
    engine::ReadTextFile(p.string(), s);
    return s;
}

engine::Value Manifest(const fs::path& p) { return engine::Value::Parse(Slurp(p)); }

// A zip that cannot be read fails the test with the reason, but the test goes on with whatever
// names were collected.
std::vector<std::string> ZipNames(const fs::path& p) {
    std::vector<std::string> names;
    std::string why;
    EXPECT_TRUE(engine::AssetPacks::ReadZipNames(p.string(), names, &why)) << p << ": " << why;
    return names;
}

// Gives each test a small content tree to pack. root has to stay declared before content, which is
// built from it.
struct PackbuildTool : ::testing::Test {
    std::string root = wmtest::MakeTestHome("-packbuild");
    std::string content = root + "/content";
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories(fs::path(content + "/" + rel).parent_path());
        std::ofstream(content + "/" + rel, std::ios::binary) << text;
    }
    // One file or more for every pack in Layout(), a nested folder under config, and
    // design/plan.json, which no pack asks for and so must not turn up in any zip.
    void SetUp() override {
        Write("project.json", R"({"productName": "Fixture"})");
        Write("config/A.json", R"({"type": "A"})");
        Write("config/sub/B.json", R"({"type": "B"})");
        Write("audio/x.wav", std::string(5000, 'w'));
        Write("scenes/S.json", R"({"objects": []})");
        Write("design/plan.json", "{}");
    }
    // Mounts are held outside the fixture, so a pack mounted by one test would otherwise still be
    // there for the next.
    void TearDown() override { engine::AssetPacks::UnmountAll(); }
    // Each --pack reads name=mode:paths, with the paths separated by commas. The three packs cover
    // the three modes.
    std::string Layout() const {
        return "--content '" + content +
               "' --pack base=install-time:project.json,config --pack ff=fast-follow:scenes --pack "
               "late=on-demand:audio";
    }
};

// Packs the fixture once, then checks the result from three sides: the names inside the zips, the
// manifest entries against the files on disk, and the bytes read back through a mount.
TEST_F(PackbuildTool, EachPackGoesWhereItsModeSaysWithManifestsThatMatchTheZips) {
    const std::string out = root + "/out";
    ToolRun r = RunPackbuild(Layout() + " --out '" + out + "'");
    ASSERT_EQ(r.code, 0) << r.output;

    // Whole lists are compared, so order counts as well: project.json comes last although the
    // option names it first.
    EXPECT_EQ(ZipNames(out + "/base.zip"),
              (std::vector<std::string>{"config/A.json", "config/sub/B.json", "project.json"}));
    EXPECT_EQ(ZipNames(out + "/source/ff.zip"), (std::vector<std::string>{"scenes/S.json"}));
    EXPECT_EQ(ZipNames(out + "/source/late.zip"), (std::vector<std::string>{"audio/x.wav"}));
    EXPECT_FALSE(fs::exists(out + "/ff.zip")) << "only install-time packs sit beside the game";

    // Install manifest: its packs, plus the fetched ones with their checksums; the source
    // folder lists what it serves. Every entry matches its file.
    const engine::Value install = Manifest(out + "/packs.json"),
                        source = Manifest(out + "/source/packs.json");
    // One row per expected manifest entry. The fetched packs appear twice, under "remote" in the
    // install manifest and under "packs" in the source manifest, and both rows point at the same
    // zip.
    struct Listed {
        const engine::Value* list;
        size_t index;
        const char* name;
        const char* mode;
        std::string file;
    } listed[] = {
        {&install["packs"], 0, "base", "install-time", out + "/base.zip"},
        {&install["remote"], 0, "ff", "fast-follow", out + "/source/ff.zip"},
        {&install["remote"], 1, "late", "on-demand", out + "/source/late.zip"},
        {&source["packs"], 0, "ff", "fast-follow", out + "/source/ff.zip"},
        {&source["packs"], 1, "late", "on-demand", out + "/source/late.zip"},
    };
    // The rows only look at the entries they index; the sizes rule out extra ones.
    EXPECT_EQ(install["packs"].size(), 1u);
    EXPECT_EQ(install["remote"].size(), 2u);
    EXPECT_EQ(source["packs"].size(), 2u);
    for (const auto& l : listed) {
        SCOPED_TRACE(l.name);
        const engine::Value& e = (*l.list)[l.index];
        EXPECT_EQ(e["name"].AsString(), l.name);
        EXPECT_EQ(e["mode"].AsString(), l.mode);
        EXPECT_EQ(e["file"].AsString(), std::string(l.name) + ".zip");
        // Size and checksum are worked out afresh from the zip on disk, so a manifest written from
        // anything but the final file fails here.
        EXPECT_EQ(e["size"].AsInt(), int64_t(fs::file_size(l.file)));
        EXPECT_EQ(e["sha256"].AsString(), engine::Sha256::HexOfFile(l.file));
    }

    // The packs give back the very bytes of the content.
    std::string why;
    // Mounted with the checksum from the manifest, the way a fetched pack would be tied to its
    // listing.
    ASSERT_TRUE(engine::AssetPacks::Mount("late", out + "/source/late.zip",
                                          source["packs"][1]["sha256"].AsString(), &why))
        << why;
    std::string bytes;
    ASSERT_TRUE(engine::AssetPacks::Read("late", "audio/x.wav", bytes));
    EXPECT_EQ(bytes, Slurp(content + "/audio/x.wav"));
}

// Packs the same tree twice with every file's time moved back 50 hours in between. Zip entries
// have a field for the modification time, so a tool that copied it would produce different bytes.
TEST_F(PackbuildTool, TheSameContentGivesTheSameBytesWhateverTheFileTimes) {
    ASSERT_EQ(RunPackbuild(Layout() + " --out '" + root + "/one'").code, 0);
    for (auto& e : fs::recursive_directory_iterator(content))
        if (e.is_regular_file())
            fs::last_write_time(e.path(), fs::last_write_time(e.path()) - std::chrono::hours(50));
    ASSERT_EQ(RunPackbuild(Layout() + " --out '" + root + "/two'").code, 0);
    // The names are collected as well as compared, because a first run that wrote nothing would
    // otherwise pass the loop without a single check.
    std::set<std::string> seen;
    for (auto& e : fs::recursive_directory_iterator(root + "/one")) {
        if (!e.is_regular_file()) continue;
        const auto rel = fs::relative(e.path(), root + "/one");
        seen.insert(rel.generic_string());
        EXPECT_EQ(Slurp(e.path()), Slurp(fs::path(root + "/two") / rel)) << rel;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"base.zip", "packs.json", "source/ff.zip", "source/late.zip",
                                           "source/packs.json"}));
}

// Runs the tool without --pack or --content and holds its built-in layout against the real content
// tree. The first loop maps each packed file to its pack, the second walks the content on disk and
// looks each file up.
TEST_F(PackbuildTool, TheDefaultLayoutHoldsEveryRunTimeFileOnceAndNoBuildInputs) {
    const std::string out = root + "/default";
    ToolRun r = RunPackbuild("--out '" + out + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    std::map<std::string, std::string> packOf;  // content file -> pack
    const engine::Value m = Manifest(out + "/packs.json");
    ASSERT_EQ(m["packs"].size(), 3u);
    for (size_t i = 0; i < m["packs"].size(); ++i) {
        const std::string name = m["packs"][i]["name"].AsString();
        for (const auto& f : ZipNames(out + "/" + name + ".zip")) {
            // A file already in the map was packed earlier, and the message names both packs.
            EXPECT_FALSE(packOf.count(f)) << f << " is in " << packOf[f] << " and " << name;
            packOf[f] = name;
        }
    }
    const std::string real = engine::Content::Root();
    size_t shipped = 0;
    for (auto& e : fs::recursive_directory_iterator(real)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), real).generic_string();
        // The first path part: "audio/door_open.wav" gives "audio". A file at the top has no
        // slash, so find returns npos and the whole name is kept.
        const std::string top = rel.substr(0, rel.find('/'));
        if (top == "design" || top == "templates") {
            EXPECT_FALSE(packOf.count(rel)) << rel << " is a build input";
            continue;
        }
        ++shipped;
        EXPECT_TRUE(packOf.count(rel)) << rel << " is in no pack";
    }
    // Every shipped file was looked up above, so equal counts also mean that no pack holds a file
    // the content folder lacks.
    EXPECT_EQ(packOf.size(), shipped);
    const std::pair<const char*, const char*> where[] = {
        {"project.json", "base"},
        {"i18n/terms.csv", "base"},
        {"audio/door_open.wav", "sounds"},
        {"scenes/MainMenu.json", "base"},
        {"config/AssetPackSource.json", "base"},
    };
    // Indexing adds an empty entry for a file that is missing, which then fails the comparison. It
    // has to come after the count check, which such entries would upset.
    for (auto [file, pack] : where) EXPECT_EQ(packOf[file], pack) << file;
}

// Each case breaks one thing in the command line and expects a failing exit code, a telling
// message and no manifest.
TEST_F(PackbuildTool, BadLayoutsAreRefusedWithAReason) {
    struct Case {
        const char* label;
        std::string args;
        const char* says;
    } cases[] = {
        {"no --out", "--content '" + content + "'", "--out DIR is required"},
        {"no mode", "--pack base:config", "bad --pack"},
        {"unknown mode", "--pack base=later:config", "bad --pack"},
        {"unsafe pack name", "--pack ../up=install-time:config", "bad --pack"},
        {"missing folder", "--pack base=install-time:nothing", "no folder or file"},
        {"path out of the content", "--pack base=install-time:../outside", "not a content path"},
    };
    for (const auto& c : cases) {
        const std::string out = root + "/bad";
        std::string args = c.args;
        // The first case brings its own --content and is left alone, since a missing --out is what
        // it tests. The others get both options, so that their --pack is the only thing wrong.
        if (args.find("--content") == std::string::npos)
            args += " --content '" + content + "' --out '" + out + "'";
        ToolRun r = RunPackbuild(args);
        EXPECT_NE(r.code, 0) << c.label;
        // The code alone would also be non-zero if the tool had crashed or not started; the text
        // shows that it refused for the expected reason.
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.label << ": " << r.output;
        EXPECT_FALSE(fs::exists(out + "/packs.json")) << c.label << ": nothing half-written";
    }
}

}  // namespace
