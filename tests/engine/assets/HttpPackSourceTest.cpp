// Packs fetched over HTTP from a server on 127.0.0.1: progress, cut connections that
// resume or restart, a checksum that differs, a missing file, and the source address
// taken from the config asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/assets/AssetDelivery.h"
#include "engine/assets/AssetPacks.h"
#include "engine/assets/HttpDownload.h"
#include "engine/assets/Resources.h"
#include "engine/assets/ZipWriter.h"
#include "engine/core/Sha256.h"
#include "engine/core/Value.h"
#include "support/Harness.h"
#include "support/HttpServer.h"
#include "support/TempContent.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetDeliveryError;
using engine::AssetDeliveryStatus;
using engine::AssetPacks;

std::string Zip(const std::string& file, const std::string& bytes) {
    engine::ZipWriter z;
    z.Add(file, bytes);
    return z.Finish();
}

struct HttpSource : ::testing::Test {
    wmtest::Harness h;
    wmtest::HttpServer server;
    std::string install = h.home() + "/install", download = h.dataDir() + "/packs";
    std::string pack;  // the bytes of "extra.zip" as listed
    engine::AssetPackSourceConfig fast;

    HttpSource() {
        fast.attempts = 3;
        fast.retryDelay = 0.01f;
        fast.connectTimeout = 2;
        fast.stallTimeout = 5;
    }
    void TearDown() override { AssetPacks::UnmountAll(); }

    // The install manifest lists "extra" with the checksum of `listed`; the server may
    // hold other bytes.
    void List(const std::string& listed, const char* mode = "on-demand") {
        fs::create_directories(install);
        engine::Value m = engine::Value::Parse(R"({"packs": [], "remote": []})");
        engine::Value e = engine::Value::Parse("{}");
        e.Set("name", engine::Value("extra"));
        e.Set("mode", engine::Value(mode));
        e.Set("file", engine::Value("extra.zip"));
        e.Set("size", engine::Value(int64_t(listed.size())));
        e.Set("sha256", engine::Value(engine::Sha256::Hex(listed)));
        m.Find("remote")->Append(e);
        std::ofstream(install + "/packs.json") << m.Dump();
    }
    void ServeListed(size_t payload = 600 << 10) {
        pack = Zip("audio/extra.bin", std::string(payload, 'e'));
        List(pack);
        server.Serve("/packs/extra.zip", pack);
    }
    std::unique_ptr<engine::LocalAssetDelivery> Service(const std::string& source = "") {
        auto s = std::make_unique<engine::LocalAssetDelivery>(
            install, source.empty() ? server.Url() + "/packs/" : source, download);
        s->SetSourceConfig(fast);
        return s;
    }
    static void Wait(const std::shared_ptr<engine::AssetDeliveryRequest>& r) {
        for (int i = 0; i < 5000 && !r->isDone(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void ExpectMounted() {
        EXPECT_TRUE(AssetPacks::IsMounted("extra"));
        std::string bytes;
        ASSERT_TRUE(engine::ReadTextFile(download + "/extra.zip", bytes));
        EXPECT_EQ(bytes, pack);
        for (auto& e : fs::directory_iterator(download))
            EXPECT_NE(e.path().extension(), ".part") << "left behind: " << e.path();
    }
};

TEST_F(HttpSource, ADownloadReportsRisingProgressAndMountsThePack) {
    ServeListed();
    server.Pace(32 << 10, 3);
    auto svc = Service();
    EXPECT_FALSE(svc->IsDownloaded("extra"));
    auto size = svc->GetDownloadSize("extra");
    EXPECT_EQ(size->size, int64_t(pack.size())) << "the size comes from the listing, not the server";
    auto r = svc->RetrieveBundle("extra");
    std::vector<float> seen;
    while (!r->isDone()) {
        if (seen.empty() || seen.back() != r->progress()) seen.push_back(r->progress());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(r->status(), AssetDeliveryStatus::Loaded) << r->errorText();
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0.f && p < 1.f; }), 3)
        << "progress between start and end";
    EXPECT_FLOAT_EQ(r->progress(), 1.f);
    ExpectMounted();
    std::string bytes;
    ASSERT_TRUE(r->bundle()->LoadBytes("audio/extra.bin", bytes));
    EXPECT_EQ(bytes.size(), size_t(600 << 10));
    EXPECT_TRUE(svc->IsDownloaded("extra"));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpSource, AFastFollowPackStartsDownloadingAtStartAndAnOnDemandOneWaits) {
    ServeListed(2000);
    auto svc = Service();
    EXPECT_EQ(svc->MountPresent(), 0);
    svc->Join();
    EXPECT_TRUE(server.requests().empty()) << "on-demand: only when asked";
    List(pack, "fast-follow");
    auto ff = Service();
    EXPECT_EQ(ff->MountPresent(), 0);
    ff->Join();
    ExpectMounted();
    EXPECT_EQ(server.requests().size(), 1u);
    // Next start: already here, mounted with the others, nothing asked of the server.
    AssetPacks::UnmountAll();
    auto again = Service();
    EXPECT_EQ(again->MountPresent(), 1);
    again->Join();
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpSource, AConnectionCutMidBodyResumesByRangeOrRestartsCleanly) {
    enum Server { Honest, IgnoresRange, MisplacesRange };
    struct Case {
        const char* label;
        Server server;
        std::vector<long long> ranges;  // the Range start of each request, -1 for none
    } cases[] = {
        {"resumes where it stopped", Honest, {-1, 150000}},
        {"server ignores the range: the full answer replaces the part", IgnoresRange, {-1, 150000}},
        {"server answers for other bytes: asked again from the start", MisplacesRange, {-1, 150000, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AssetPacks::UnmountAll();
        fs::remove_all(download);
        wmtest::HttpServer s;
        pack = Zip("audio/extra.bin", std::string(400 << 10, 'r'));
        List(pack);
        s.Serve("/extra.zip", pack);
        s.DropAfter("/extra.zip", 150000, 1);
        s.IgnoreRange(c.server == IgnoresRange);
        s.MisplaceRange(c.server == MisplacesRange);
        auto svc = Service(s.Url());
        auto r = svc->RetrieveBundle("extra");
        Wait(r);
        ASSERT_EQ(r->status(), AssetDeliveryStatus::Loaded) << r->errorText();
        ExpectMounted();
        std::vector<long long> ranges;
        for (const auto& q : s.requests()) ranges.push_back(q.rangeStart);
        EXPECT_EQ(ranges, c.ranges);
    }
}

TEST_F(HttpSource, AServerThatKeepsDroppingFailsAfterTheTriesAndTheRetryCarriesOn) {
    ServeListed(400 << 10);
    server.DropAfter("/packs/extra.zip", 100000, 3);  // 100 KB per try, three tries
    auto svc = Service();
    auto r = svc->RetrieveBundle("extra");
    Wait(r);
    ASSERT_EQ(r->status(), AssetDeliveryStatus::Failed);
    EXPECT_EQ(r->error(), AssetDeliveryError::NetworkError);
    EXPECT_NE(r->errorText().find("asset pack \"extra\""), std::string::npos) << r->errorText();
    EXPECT_NE(r->errorText().find("3 tries"), std::string::npos) << r->errorText();
    EXPECT_FALSE(AssetPacks::IsMounted("extra"));
    EXPECT_EQ(server.requests().size(), 3u);
    // Asking again (the row's button) continues from the 300 KB already here.
    auto again = svc->RetrieveBundle("extra");
    Wait(again);
    ASSERT_EQ(again->status(), AssetDeliveryStatus::Loaded) << again->errorText();
    ExpectMounted();
    EXPECT_EQ(server.requests().back().rangeStart, 300000);
}

TEST_F(HttpSource, AServerThatStopsSendingIsDroppedAfterTheStallTime) {
    ServeListed(20000);
    server.HangAfterHeaders(6000);  // answers, then silence well past the stall time
    fast.attempts = 1;
    fast.stallTimeout = 1;
    auto svc = Service();
    const auto start = std::chrono::steady_clock::now();
    auto r = svc->RetrieveBundle("extra");
    Wait(r);
    ASSERT_EQ(r->status(), AssetDeliveryStatus::Failed);
    EXPECT_EQ(r->error(), AssetDeliveryError::NetworkError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000)) << "given up before the server";
    EXPECT_FALSE(AssetPacks::IsMounted("extra"));
}

TEST_F(HttpSource, BytesThatAreNotTheListedPackAreRefusedAndNotKept) {
    struct Case {
        const char* label;
        std::string served;  // what the server holds instead of the listed pack
        AssetDeliveryError error;
    } cases[] = {
        {"same size, other bytes", Zip("audio/extra.bin", std::string(50000, 'X')),
         AssetDeliveryError::ChecksumMismatch},
        {"longer than listed", Zip("audio/extra.bin", std::string(90000, 'e')),
         AssetDeliveryError::ChecksumMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string listed = Zip("audio/extra.bin", std::string(50000, 'e'));
        List(listed);
        server.Serve("/packs/extra.zip", c.served);
        auto svc = Service();
        auto r = svc->RetrieveBundle("extra");
        Wait(r);
        ASSERT_EQ(r->status(), AssetDeliveryStatus::Failed);
        EXPECT_EQ(r->error(), c.error);
        EXPECT_NE(r->errorText().find("asset pack \"extra\""), std::string::npos) << r->errorText();
        EXPECT_NE(r->errorText().find("not mounted"), std::string::npos) << r->errorText();
        EXPECT_FALSE(AssetPacks::IsMounted("extra"));
        EXPECT_FALSE(svc->IsDownloaded("extra"));
        EXPECT_TRUE(fs::is_empty(download)) << "neither the pack nor a part of it is kept";
    }
}

TEST_F(HttpSource, AMissingFileIsUnavailableAtOnceWithoutRetries) {
    List(Zip("audio/extra.bin", "x"));  // listed, never served
    auto svc = Service();
    auto r = svc->RetrieveBundle("extra");
    Wait(r);
    ASSERT_EQ(r->status(), AssetDeliveryStatus::Failed);
    EXPECT_EQ(r->error(), AssetDeliveryError::PackUnavailable);
    EXPECT_NE(r->errorText().find("404"), std::string::npos) << r->errorText();
    EXPECT_NE(r->errorText().find("\"extra\""), std::string::npos) << r->errorText();
    EXPECT_EQ(server.requests().size(), 1u);
    // A pack nobody lists is not asked of the server at all.
    auto none = svc->RetrieveBundle("nothing");
    Wait(none);
    EXPECT_EQ(none->error(), AssetDeliveryError::PackUnavailable);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpSource, TheAddressComesFromTheConfigAssetAndKeepsNoPasswordInMessages) {
    ServeListed(1000);
    wmtest::TempContent content(WM_TEST_TMP_DIR "/http-source");
    content.Write("config/AssetPackSource.json", R"({"type": "AssetPackSource", "url": ")" + server.Url() +
                                                     R"(/packs", "attempts": 2, "retryDelay": 0.01})");
    engine::Resources::ClearCache();
    unsetenv("WRAITHMOOR_PACK_SOURCE");
    engine::LocalAssetDelivery svc(install, "", download);
    EXPECT_EQ(svc.SourceDir(), server.Url() + "/packs");
    auto r = svc.RetrieveBundle("extra");
    Wait(r);
    ASSERT_EQ(r->status(), AssetDeliveryStatus::Loaded) << r->errorText();
    engine::Resources::ClearCache();

    EXPECT_EQ(engine::RedactedUrl("https://user:secret@cdn.example/packs"), "https://***@cdn.example/packs");
    EXPECT_EQ(engine::RedactedUrl("https://cdn.example/a@b"), "https://cdn.example/a@b");
    AssetPacks::UnmountAll();
    fs::remove_all(download);
    wmtest::HttpServer dead;
    const std::string url =
        "http://someone:hunter2@127.0.0.1:" + dead.Url().substr(dead.Url().rfind(':') + 1) + "/x";
    auto svc2 = Service(url);
    auto f = svc2->RetrieveBundle("extra");
    Wait(f);
    ASSERT_EQ(f->status(), AssetDeliveryStatus::Failed);
    EXPECT_EQ(f->errorText().find("hunter2"), std::string::npos) << f->errorText();
}

}  // namespace
