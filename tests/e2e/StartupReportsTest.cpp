// What goes wrong while a run starts is reported where the runner can see it,
// and one bad file costs only itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/assets/Content.h"
#include "engine/assets/Project.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "support/Harness.h"
#include "support/RunGame.h"
#include "support/TempContent.h"

namespace {

// Copies the bytes as they lie in memory, which gives little-endian order only on a little-endian
// host. The explicit length of 4 matters: 16 becomes 10 00 00 00 in hex, and a plain C string
// would stop at the first zero.
std::string Le32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// A mono 16-bit header whose data chunk claims `claimed` bytes but holds `held`.
std::string Wav(bool withData, uint32_t claimed, uint32_t held) {
    // Plain PCM, one channel, 8000 samples a second at 2 bytes each, hence 16000 bytes a second
    // and a block size of 2. The literals hold zero bytes, so they need their lengths spelled out.
    std::string fmt = "fmt " + Le32(16) + std::string("\x01\x00\x01\x00", 4) + Le32(8000) + Le32(16000) +
                      std::string("\x02\x00\x10\x00", 4);
    std::string data = withData ? "data" + Le32(claimed) + std::string(held, '\x10') : "";
    // The RIFF size follows the bytes really held, not the claimed ones. With 100 held it is 4 for
    // WAVE, 24 for the format chunk and 108 for the data chunk, 136 in all, so only the data
    // chunk's own size is wrong.
    return "RIFF" + Le32(static_cast<uint32_t>(4 + fmt.size() + data.size())) + "WAVE" + fmt + data;
}

// Three files are each damaged in one way: a sound without a data chunk, a sound that claims 4000
// bytes but holds 100, and a mesh whose fifth line has letters for numbers. The comment line in
// the mesh counts towards that 5.
TEST(StartupReports, AScriptedRunRepliesFirstWithWhatTheFirstLoadLogged) {
    wmtest::TempContent content(WM_TEST_TMP_DIR "/content-startup-reports");
    content.Write("scenes/Tiny.json", R"({"objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "fields": {"clip": "broken"}}]},
        {"name": "Cut", "components": [{"type": "AudioSource", "fields": {"clip": "cut"}}]},
        {"name": "Lamp", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Bad"}}]}]})");
    content.Write("audio/broken.wav", Wav(false, 0, 0));
    content.Write("audio/cut.wav", Wav(true, 4000, 100));
    content.Write("meshes/Bad.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n# a comment\nv x y z\nf 1 2 3\n");
    const std::string home = wmtest::MakeTestHome();
    auto run = wmtest::RunGameScript(home, "echo first\nscene active\nget Speaker#AudioSource.clip\n",
                                     "--content '" + content.dir() + "' --scene Tiny");
    // The echo's reply marks the point in the raw output where the script begins. Comparing text
    // positions then proves that the load's messages came out before it.
    const size_t firstReply = run.raw.find("\"text\": \"first\"");
    ASSERT_NE(firstReply, std::string::npos) << run.raw;
    for (const char* said : {"no data chunk", "line 5: bad v", "truncated"}) {
        const size_t at = run.raw.find(said);
        EXPECT_NE(at, std::string::npos) << said << "\n" << run.raw;
        EXPECT_LT(at, firstReply) << said << " comes before the first reply";
    }
    // The damaged sound stays silent; the scene itself loaded.
    ASSERT_EQ(run.replies.size(), 3u) << run.raw;
    EXPECT_EQ(run.replies[1]["scene"].AsString(), "Tiny");
    EXPECT_TRUE(run.replies[2]["value"].IsNull()) << run.raw;
    EXPECT_EQ(run.exitCode, 0) << run.raw;
}

// Startup has already run once by the time the script loads it, so this covers a second pass
// within the same process.
TEST(StartupReports, EnteringStartupAgainStillLeadsToTheMenu) {
    const std::string home = wmtest::MakeTestHome();
    auto run =
        wmtest::RunGameScript(home, "wait 3\nscene active\nscene load Startup\nwait 3\nscene active\n");
    ASSERT_EQ(run.replies.size(), 5u) << run.raw;
    EXPECT_EQ(run.replies[1]["scene"].AsString(), "MainMenu");
    EXPECT_EQ(run.replies[4]["scene"].AsString(), "MainMenu") << run.raw;
    EXPECT_EQ(run.raw.find("has no target"), std::string::npos) << run.raw;
}

// The smallest asset the loader can fill: `kAssetType` is what the file's `type` must equal, and
// `Describe` ties the one JSON field to its member.
struct Probe {
    static constexpr const char* kAssetType = "TestProbe";
    int count = 0;
    void Describe(engine::Fields& f) { f.Field("count", count); }
};

// Each case breaks one thing, and the error must name both the fault and the file. A failed load
// gives an empty result instead of a half-filled Probe.
TEST(StartupReports, AConfigAssetOfTheWrongShapeNamesWhatIsWrong) {
    wmtest::TempContent content(WM_TEST_TMP_DIR "/content-asset-shapes");
    struct Case {
        const char* name;
        const char* text;
        const char* said;
    };
    const Case cases[] = {
        {"Array", "[1, 2]", "not a JSON object"},
        {"NoType", R"({"count": 2})", "field 'type' is missing"},
        {"NumberType", R"({"type": 5, "count": 2})", "field 'type' is not a string"},
        {"OtherType", R"({"type": "Other", "count": 2})", "field 'type' is \"Other\""},
        {"BadField", R"({"type": "TestProbe", "count": "many"})", "count"},
    };
    for (const auto& c : cases) {
        content.Write(std::string("config/") + c.name + ".json", c.text);
        engine::Resources::ClearCache();
        // Made anew for each case, so an error from one case cannot satisfy the check of the next.
        engine::LogCapture log;
        EXPECT_FALSE(engine::Resources::Load<Probe>(c.name)) << c.name;
        EXPECT_TRUE(log.ContainsError(c.said)) << c.name;
        EXPECT_TRUE(log.ContainsError(std::string(c.name) + ".json")) << c.name;
    }
    content.Write("config/Good.json", R"({"type": "TestProbe", "count": 2})");
    engine::LogCapture log;
    auto good = engine::Resources::Load<Probe>("Good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->count, 2);
    EXPECT_EQ(log.CountErrors(), 0);
    // Nothing loaded from the temporary folder should stay cached for later tests.
    engine::Resources::ClearCache();
}

TEST(StartupReports, AGarbledTermsTableNamesTheLine) {
    struct Case {
        const char* what;
        std::string csv;
        const char* said;
    };
    const std::string head = "Term,English,German\n";
    const Case cases[] = {
        {"too few fields", head + "Use,Use,Benutzen\nGrab,Grab\n", "terms line 3 (Grab): 2 fields"},
        {"an unquoted comma", head + "Use,Use,Benutzen\nOpen,Open, the door,Tür\n",
         "terms line 3 (Open): 4 fields"},
        {"after a quoted line break", head + "Use,\"Use\nit\",Benutzen\nGrab,Grab,Nehmen,x\n",
         "terms line 4 (Grab)"},
        {"bytes that are no text",
         head + "Use,Use,Ben\xff\xfe"
                "zen\n",
         "terms line 2 (Use): field 3 is not UTF-8"},
        {"a control byte", head + "Use,Use,Ben\x01zen\n", "terms line 2 (Use): field 3 is not UTF-8"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        // The load still succeeds, because a bad row is reported without failing the whole table.
        EXPECT_TRUE(engine::Localization::LoadTermsFromText(c.csv)) << c.what;
        EXPECT_TRUE(log.ContainsError(c.said)) << c.what;
    }
    std::string err;
    // A term given twice is treated more strictly than a garbled row: the load itself fails, and
    // the message points to the second entry.
    EXPECT_FALSE(engine::Localization::LoadTermsFromText(head + "Use,Use,Benutzen\nUse,Use,Nutzen\n", &err));
    EXPECT_NE(err.find("line 3"), std::string::npos) << err;
    engine::LogCapture clean;
    // The counterpart to the unquoted comma above: inside quotes it belongs to the text, so the
    // row keeps its three fields.
    EXPECT_TRUE(
        engine::Localization::LoadTermsFromText(head + "Use,Use,Benutzen\nGrab,\"Grab, now\",Nehmen\n"));
    EXPECT_EQ(clean.CountErrors(), 0);
    engine::Localization::Reset();
}

TEST(StartupReports, ProjectTimingOutOfRangeKeepsItsDefault) {
    std::string shipped;
    // Read before any TempContent exists, while the content path still leads to the shipped file.
    // Each case then changes a single field of that text.
    ASSERT_TRUE(engine::ReadTextFile(engine::Content::Path("project.json"), shipped));
    struct Case {
        const char* field;
        const char* value;
    };
    // The values cover zero, negative, too small to be useful, beyond the largest float (about
    // 3.4e38), beyond a 32-bit int, and a frame rate that is not whole.
    const Case cases[] = {{"fixedTimeStep", "1e-30"}, {"fixedTimeStep", "0"},     {"fixedTimeStep", "-1"},
                          {"fixedTimeStep", "1e39"},  {"targetFrameRate", "0"},   {"targetFrameRate", "-5"},
                          {"targetFrameRate", "1e12"}, {"targetFrameRate", "2.5"}};
    for (const auto& c : cases) {
        wmtest::TempContent content(WM_TEST_TMP_DIR "/content-project-timing");
        engine::Value v = engine::Value::Parse(shipped);
        v.Set(c.field, engine::Value::Parse(c.value));
        content.Write("project.json", v.Dump(2));
        engine::LogCapture log;
        const auto& p = engine::ProjectSettings::Load();
        EXPECT_FLOAT_EQ(p.fixedTimeStep, 0.02f) << c.field << " " << c.value;
        EXPECT_EQ(p.targetFrameRate, 90) << c.field << " " << c.value;
        EXPECT_TRUE(log.ContainsError(c.field)) << c.field << " " << c.value;
    }
    // Loads once more after the last temporary folder has gone out of scope, so later tests do not
    // run on a case's settings.
    engine::ProjectSettings::Load();
}

}  // namespace
