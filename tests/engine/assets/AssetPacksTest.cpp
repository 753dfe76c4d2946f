// Zip packs: what gets mounted, what is refused, and content reads that prefer a pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDelivery.h"
#include "engine/assets/AssetPacks.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/assets/ZipWriter.h"
#include "engine/core/Sha256.h"
#include "support/Harness.h"
#include "support/TempContent.h"

namespace {

using engine::AssetPacks;

// Deleting a PackDir unmounts every pack, not just those it wrote. The mount table is reached
// through static calls and outlives a test, so a pack left behind would show up in the next test's
// lists and content reads.
struct PackDir {
    std::string dir = wmtest::MakeTestHome("-packs");
    ~PackDir() { AssetPacks::UnmountAll(); }
    // Builds the zip in memory, adds the entries in the given order and returns the full path for
    // Mount or HexOfFile. Names go to the writer as given, which lets tests pass hostile ones.
    // Writing the same file name again replaces the earlier archive.
    std::string Write(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries) {
        engine::ZipWriter z;
        for (auto& [n, b] : entries) z.Add(n, b);
        std::string path = dir + "/" + file;
        EXPECT_TRUE(z.WriteTo(path));
        return path;
    }
};

TEST(Sha256, KnownDigests) {
    struct Case {
        std::string in, hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Both the portable code and the CPU's SHA instructions, where it has them.
    for (bool portable : {true, false}) {
        // The switch is static, so it governs the one-shot Hex calls and the incremental object
        // below alike.
        engine::Sha256::SetPortableOnly(portable);
        for (const auto& c : cases) EXPECT_EQ(engine::Sha256::Hex(c.in), c.hex) << c.in.size() << " bytes";
        // Fed in uneven pieces it gives the same answer.
        engine::Sha256 s;
        // 1000 bytes in steps of 7 make 142 full pieces and a last one of 6, which the min cuts to
        // size. As 64 is no multiple of 7, pieces straddle the hash's 64-byte blocks and the
        // carried-over remainder is exercised.
        const std::string text(1000, 'x');
        for (size_t at = 0; at < text.size(); at += 7) s.Update(text.data() + at, std::min<size_t>(7, text.size() - at));
        EXPECT_EQ(s.HexDigest(), engine::Sha256::Hex(text)) << "portable " << portable;
    }
    // The setting outlasts this test, so it is put back for whatever hashes next.
    engine::Sha256::SetPortableOnly(false);
}

TEST(AssetPacks, MountsListsAndReadsAPackWrittenByTheZipWriter) {
    PackDir d;
    // 3 << 20 is 3145728 bytes, against 6 in the other entry, so a read cut short at some buffer
    // size would show in the comparison.
    const std::string big(3 << 20, '\x5a');
    auto path = d.Write("sounds.zip", {{"audio/a.wav", "RIFF-a"}, {"audio/sub/b.bin", big}});
    std::string err;
    // The digest covers the zip file as a whole, not its entries, so it has to be taken after
    // Write has finished.
    ASSERT_TRUE(AssetPacks::Mount("sounds", path, engine::Sha256::HexOfFile(path), &err)) << err;
    EXPECT_TRUE(AssetPacks::IsMounted("sounds"));
    EXPECT_EQ(AssetPacks::List("sounds"), (std::vector<std::string>{"audio/a.wav", "audio/sub/b.bin"}));
    std::string bytes;
    ASSERT_TRUE(AssetPacks::Read("sounds", "audio/sub/b.bin", bytes));
    EXPECT_EQ(bytes, big);
    EXPECT_FALSE(AssetPacks::Read("sounds", "audio/missing.wav", bytes));
    EXPECT_FALSE(AssetPacks::Mount("sounds", path, "", &err)) << "mounted twice";
}

TEST(AssetPacks, UnsafeOrDamagedPacksAreRefusedAndNamed) {
    PackDir d;
    struct Case {
        const char* label;
        std::string entry;
    } unsafe[] = {
        {"parent", "../outside.txt"},
        {"parent inside", "audio/../../etc/passwd"},
        {"absolute", "/etc/passwd"},
        {"backslash", "audio\\..\\x"},
        {"drive", "C:/x"},
        {"dot", "./a"},
    };
    // Each archive puts a harmless entry ahead of the bad one. The pack must be refused whole, so
    // skipping just the bad entry would fail here. The error has to carry both the quoted pack
    // name and the offending path.
    for (const auto& c : unsafe) {
        auto path = d.Write("bad.zip", {{"audio/ok.wav", "ok"}, {c.entry, "x"}});
        std::string err;
        EXPECT_FALSE(AssetPacks::Mount("bad", path, "", &err)) << c.label;
        EXPECT_NE(err.find("\"bad\""), std::string::npos) << err;
        EXPECT_NE(err.find(c.entry), std::string::npos) << err;
        EXPECT_FALSE(AssetPacks::IsMounted("bad")) << c.label;
    }
    // A checksum that differs, a cut-off archive, and something that is no zip at all.
    auto good = d.Write("good.zip", {{"audio/ok.wav", "ok"}});
    std::string err;
    EXPECT_FALSE(AssetPacks::Mount("good", good, std::string(64, '0'), &err));
    EXPECT_NE(err.find("checksum mismatch"), std::string::npos) << err;
    std::string whole;
    ASSERT_TRUE(engine::ReadTextFile(good, whole));
    // Ten bytes less leaves only 12 of the 22-byte end record, where a reader starts. The unnamed
    // stream closes at the end of the statement, so the file is complete before Mount opens it.
    std::ofstream(d.dir + "/cut.zip", std::ios::binary) << whole.substr(0, whole.size() - 10);
    EXPECT_FALSE(AssetPacks::Mount("cut", d.dir + "/cut.zip", "", &err));
    // The text is 48 bytes, longer than an end record, so it cannot be turned away for its length
    // alone.
    std::ofstream(d.dir + "/text.zip") << "hello, not a zip at all, but long enough to look";
    EXPECT_FALSE(AssetPacks::Mount("text", d.dir + "/text.zip", "", &err));
    // Covers every attempt in this test at once: no refused mount may leave an entry in the table.
    EXPECT_TRUE(AssetPacks::Mounted().empty());
}

// Eleven characters a round reach exactly 1100 after 100 rounds, and the closing "x" makes 1101.
// Each folder name is just 10 long, so only the total length can be the reason for a refusal.
std::string LongPath() {
    std::string p;
    while (p.size() < 1100) p += "abcdefghij/";
    return p + "x";
}

// Archives made to trip the reader: refused with a reason, never read out of bounds.
TEST(AssetPacks, ForgedDirectoriesAreRefusedFromMemoryAsFromAFile) {
    auto zip = [](const std::string& name, const std::string& bytes) {
        engine::ZipWriter z;
        z.Add(name, bytes);
        return z.Finish();
    };
    // A single entry with a 12-character name keeps the offsets below simple: its directory record
    // is 46 fixed bytes plus the name, so it starts 80 bytes before the end of the archive.
    const std::string good = zip("audio/ok.wav", std::string(100, 'o'));
    // The directory's entry sits right before the 22-byte end record.
    const size_t entry = good.size() - 22 - (46 + std::string("audio/ok.wav").size());
    std::string bigger = good;  // the entry claims more data than lies before the directory
    // Bytes 20 and 21 are the low half of the entry's little-endian compressed size. With both at
    // 0xff the size is at least 65535, far more than the whole archive holds.
    bigger[entry + 20] = '\xff';
    bigger[entry + 21] = '\xff';
    std::string deflate64 = good;
    // Offset 10 holds the compression method. The refusal is expected to quote this number.
    deflate64[entry + 10] = 9;
    std::string manyEntries = good;  // an end record promising more entries than fit
    // The end record counts entries twice, in total at offset 10 and for this disk at offset 8.
    // Both go from 1 to 255, so they still agree and only the lack of room gives the forgery away:
    // 255 records need at least 11730 bytes.
    manyEntries[good.size() - 22 + 10] = '\xff';
    manyEntries[good.size() - 22 + 8] = '\xff';
    // The last field is a fragment of the expected reason, so an archive refused for some other
    // cause fails the test.
    struct Case {
        const char* label;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"a segment longer than a file name", zip("audio/" + std::string(300, 'a') + ".wav", "x"), "too long"},
        {"a path longer than any content path", zip(LongPath(), "x"), "too long"},
        {"data past the directory", bigger, "out of range"},
        {"an unknown compression", deflate64, "compression method 9"},
        {"more entries than room", manyEntries, "damaged"},
        {"cut before the end record", good.substr(0, good.size() - 5), "not a zip"},
        {"cut in the directory", good.substr(0, entry + 10) + good.substr(good.size() - 22), "damaged"},
    };
    PackDir d;
    // The same bytes go through the in-memory reader and through a file. The reason is checked
    // only for the first; the second just has to refuse.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> names;
        std::string err;
        EXPECT_FALSE(AssetPacks::ReadZipNamesFromMemory(c.bytes, names, &err));
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        std::ofstream(d.dir + "/forged.zip", std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_FALSE(AssetPacks::Mount("forged", d.dir + "/forged.zip", "", &err));
    }
    // The control: the untouched archive is accepted, so the refusals above come from the
    // alterations and not from the base they share.
    std::vector<std::string> names;
    std::string err;
    ASSERT_TRUE(AssetPacks::ReadZipNamesFromMemory(good, names, &err)) << err;
    EXPECT_EQ(names, std::vector<std::string>{"audio/ok.wav"});
}

TEST(AssetPacks, ContentReadsComeFromAPackFirstThenTheLooseFolder) {
    wmtest::TempContent content(WM_TEST_TMP_DIR "/pack-content");
    content.Write("config/Fog.json", R"({"type": "FogSettings", "density": 1})");
    content.Write("config/Loose.json", R"({"type": "FogSettings", "density": 3})");
    // Declared after the loose content, so it is destroyed first and the pack is unmounted before
    // that folder's helper goes away.
    PackDir d;
    auto path = d.Write("cfg.zip", {{"config/Fog.json", R"({"type": "FogSettings", "density": 2})"}});
    engine::Value v;
    // The density tells which copy answered: 1 and 3 are loose, 2 is packed. Fog is read before
    // the mount on purpose, since a result remembered from this read would hide the pack's copy
    // later.
    ASSERT_TRUE(engine::Resources::ReadAsset("Fog", "FogSettings", v));
    EXPECT_EQ(v["density"].AsInt(), 1) << "nothing mounted: the loose file";
    ASSERT_TRUE(AssetPacks::Mount("cfg", path, ""));
    ASSERT_TRUE(engine::Resources::ReadAsset("Fog", "FogSettings", v));
    EXPECT_EQ(v["density"].AsInt(), 2) << "the pack's copy wins";
    ASSERT_TRUE(engine::Resources::ReadAsset("Loose", "FogSettings", v));
    EXPECT_EQ(v["density"].AsInt(), 3) << "files the pack lacks still come from the folder";
    EXPECT_TRUE(engine::Content::Exists("config/Fog.json"));
    EXPECT_FALSE(engine::Content::Exists("config/None.json"));
}

TEST(PackManifest, MalformedEntriesAreSkippedWithAReasonAndTheRestKept) {
    // Captures the log, where the reasons for skipped entries are looked up below.
    wmtest::Harness h;
    const std::string sha(64, 'a');
    const std::string text = R"({"packs": [
      {"name": "good", "size": 10, "sha256": ")" + std::string(64, 'A') + R"("},
      {"name": "../up"},
      {"name": "f", "file": "../../etc/passwd"},
      {"name": "g", "file": "sub/g.zip"},
      {"name": "s", "sha256": "abc"},
      {"name": "n", "size": -5},
      {"name": "t", "size": "big"},
      {"file": "nameless.zip"},
      7,
      {"name": "plain"}]})";
    const auto got = engine::LocalAssetDelivery::ParseManifest(text, "packs", "test/packs.json");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, "good");
    EXPECT_EQ(got[0].sha256, sha) << "digests compare in lower case";
    EXPECT_EQ(got[0].size, 10);
    // A bare name is enough: the file defaults to the name plus ".zip", and a missing size or
    // digest is no error.
    EXPECT_EQ(got[1].name, "plain");
    EXPECT_EQ(got[1].file, "plain.zip");
    // Entries are numbered from zero in the messages, and skipped ones count too, so "f" is pack 2
    // and "t" is pack 6.
    EXPECT_TRUE(h.log().ContainsError("test/packs.json: pack 2 \"f\" file \"../../etc/passwd\""));
    EXPECT_TRUE(h.log().ContainsError("pack 6 \"t\" has a size that is not a byte count"));
    EXPECT_TRUE(engine::LocalAssetDelivery::ParseManifest("not json", "packs", "x").empty());
    EXPECT_TRUE(engine::LocalAssetDelivery::ParseManifest(R"({"packs": 3})", "packs", "x").empty());
}

// Install-time packs beside the game, others copied from the source folder with progress.
struct LocalDelivery : ::testing::Test {
    wmtest::Harness h;
    // Must stay above the folder strings, whose initialisers read d.dir, and below the harness, so
    // that packs are unmounted while the harness still exists.
    PackDir d;
    std::string install = d.dir + "/install", source = d.dir + "/source", download = d.dir + "/dl";
    // Writes a one-entry zip and records it in the folder's packs.json. An override goes only into
    // the manifest, so the zip itself stays intact and merely fails to match.
    void MakePack(const std::string& dir, const std::string& name, const std::string& payload,
                  const std::string& shaOverride = "") {
        std::filesystem::create_directories(dir);
        engine::ZipWriter z;
        z.Add("audio/" + name + ".bin", payload);
        z.WriteTo(dir + "/" + name + ".zip");
        const std::string sha = shaOverride.empty() ? engine::Sha256::HexOfFile(dir + "/" + name + ".zip") : shaOverride;
        std::string text;
        // An existing manifest is extended, so several calls on one folder add up; the first call
        // starts from an empty list.
        engine::Value m = engine::ReadTextFile(dir + "/packs.json", text) ? engine::Value::Parse(text)
                                                                         : engine::Value::Parse(R"({"packs":[]})");
        engine::Value e = engine::Value::Parse("{}");
        e.Set("name", engine::Value(name));
        e.Set("sha256", engine::Value(sha));
        e.Set("size", engine::Value(int64_t(std::filesystem::file_size(dir + "/" + name + ".zip"))));
        m.Find("packs")->Append(e);
        std::ofstream(dir + "/packs.json") << m.Dump();
    }
    // Gives up after 2000 naps of 2 ms, about four seconds, without reporting it. Callers must
    // check the request's status or error afterwards.
    static void Wait(const std::shared_ptr<engine::AssetDeliveryRequest>& r) {
        for (int i = 0; i < 2000 && !r->isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};

TEST_F(LocalDelivery, FetchesAnOnDemandPackWithProgressAndRefusesAMismatchingOne) {
    MakePack(install, "base", "installed");
    MakePack(source, "extra", std::string(1 << 20, 'e'));
    MakePack(source, "forged", "forged", std::string(64, 'f'));
    engine::LocalAssetDelivery svc(install, source, download);
    // At 65536 bytes a chunk, the "extra" pack of just over 1048576 bytes needs more than 16 of
    // them.
    svc.SetChunkSize(64 << 10);
    EXPECT_TRUE(svc.IsDownloaded("base"));
    EXPECT_FALSE(svc.IsDownloaded("extra"));
    // The size request is expected to be done on return, unlike RetrieveBundle, which needs Wait.
    auto size = svc.GetDownloadSize("extra");
    ASSERT_TRUE(size->done);
    EXPECT_GT(size->size, 1 << 20);
    EXPECT_EQ(svc.GetDownloadSize("nothing")->error, engine::AssetDeliveryError::PackUnavailable);

    auto r = svc.RetrieveBundle("extra");
    Wait(r);
    ASSERT_EQ(r->status(), engine::AssetDeliveryStatus::Loaded) << r->errorText();
    EXPECT_FLOAT_EQ(r->progress(), 1.f);
    EXPECT_TRUE(svc.IsDownloaded("extra"));
    EXPECT_TRUE(std::filesystem::exists(download + "/extra.zip"));
    std::string bytes;
    ASSERT_TRUE(r->bundle()->LoadBytes("audio/extra.bin", bytes));
    EXPECT_EQ(bytes.size(), size_t(1 << 20));

    auto f = svc.RetrieveBundle("forged");
    Wait(f);
    EXPECT_EQ(f->status(), engine::AssetDeliveryStatus::Failed);
    EXPECT_EQ(f->error(), engine::AssetDeliveryError::ChecksumMismatch);
    EXPECT_NE(f->errorText().find("forged"), std::string::npos);
    EXPECT_FALSE(AssetPacks::IsMounted("forged"));
    EXPECT_FALSE(std::filesystem::exists(download + "/forged.zip")) << "a bad copy is not kept";
    EXPECT_FALSE(std::filesystem::exists(download + "/forged.zip.part"));
    auto none = svc.RetrieveBundle("nothing");
    Wait(none);
    EXPECT_EQ(none->error(), engine::AssetDeliveryError::PackUnavailable);
}

TEST_F(LocalDelivery, APackChangedOnDiskSinceItWasCheckedIsHashedAgainAndRefused) {
    MakePack(install, "base", std::string(4096, 'b'));
    {
        // The scope ends the first service before the file changes, so the second one starts as a
        // new run would.
        engine::LocalAssetDelivery svc(install, source, download);
        EXPECT_EQ(svc.MountPresent(), 1);
    }
    // A mount left from the first round would spoil the IsMounted check at the end.
    AssetPacks::UnmountAll();
    // Same size, one byte changed, a newer time: the earlier check no longer vouches for it.
    std::fstream f(install + "/base.zip", std::ios::in | std::ios::out | std::ios::binary);
    // Offset 200 lies past the entry's header, inside the 4096-byte payload, so the zip structure
    // stays valid and only the digest can reveal the change.
    f.seekp(200);
    f.put('X');
    // Closing flushes the byte. A write arriving after the time is set below would stamp the file
    // anew.
    f.close();
    std::filesystem::last_write_time(install + "/base.zip",
                                     std::filesystem::last_write_time(install + "/base.zip") + std::chrono::seconds(5));
    engine::LocalAssetDelivery svc(install, source, download);
    EXPECT_EQ(svc.MountPresent(), 0);
    EXPECT_FALSE(AssetPacks::IsMounted("base"));
    EXPECT_TRUE(h.log().ContainsError("asset pack \"base\""));
}

}  // namespace
