// The start-up in server mode checks the data server's certificate against the bundle shipped
// among the assets (a phone has no CA file of its own): a real TLS server on 127.0.0.1 with a
// certificate made by the test, which no system bundle knows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/CaBundle.h"
#include "engine/testing/SelfSignedCertificate.h"
#include "engine/testing/TempFolder.h"
#include "tests/game/StartupTestUtil.h"

namespace {

namespace fs = std::filesystem;
using namespace startup_test;

// An asset folder of the test's own: the shipped tables and, when given, a certificate bundle.
void MakeAssets(const tw::TempFolder& folder, const std::optional<std::string>& bundle) {
    fs::copy(AssetDir() / "tables", folder.path() / "tables", fs::copy_options::recursive);
    if (!bundle) return;
    fs::create_directories(folder.path() / "certs");
    std::ofstream(folder.path() / tw::kShippedCaBundle, std::ios::binary) << *bundle;
}

TEST(ShippedCaBundle, ServerModeTrustsTheDataServerOnlyThroughTheShippedBundle) {
    const tw::testing::SelfSignedCertificate server, stranger;
    tw::testing::LocalHttpsServer https(server.cert.get(), server.key.get());
    for (std::string_view name : kTableNames) {
        const std::string text = Shipped(name);
        https.routes.Get("/Tumbleweld/" + std::string(name) + ".json",
                         [text](const httplib::Request&, httplib::Response& res) {
                             res.set_content(text, "application/json");
                         });
    }
    ASSERT_TRUE(https.Start());

    const struct {
        const char* name;
        std::optional<std::string> bundle;
        int fromServer;
        const char* logLine;
    } cases[] = {
        {"the server's certificate shipped", server.Pem(), 9,
         "TLS certificates from the shipped bundle: "},
        {"another certificate shipped", stranger.Pem(), 0,
         "TLS certificates from the shipped bundle: "},
        {"no bundle shipped", std::nullopt, 0, "Shipped certificate bundle "},
        {"a bundle without certificates", "not a certificate\n", 0, "Shipped certificate bundle "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tw::TempFolder assets;
        MakeAssets(assets, c.bundle);
        GameStartSettings s;
        s.loadServer = true;
        s.dataServerUrl = https.Url("/");
        s.assetDir = assets.path();
        tw::TestApp app;
        StartGame(app, s);
        DataGameManager& data = Data();
        ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));
        EXPECT_EQ(data.successCount(), c.fromServer);
        EXPECT_EQ(data.fallbackTables().size(), 9u - c.fromServer);
        ExpectTables(data.Tables(), ShippedTables());
        const std::string bundlePath = (assets.path() / tw::kShippedCaBundle).string();
        EXPECT_EQ(LinesStartingWith(app.log(), c.logLine + bundlePath).size(), 1u);
        if (c.fromServer == 0) {
            EXPECT_EQ(app.log().Count("Loi Mang"), 9);
        }
    }
}

TEST(ShippedCaBundle, TheBuildShipsDebiansBundleAndLocalModeDoesNotReadIt) {
    std::string pem;
    ASSERT_TRUE(tw::ReadTextFile(AssetDir() / tw::kShippedCaBundle, pem));
    // Mozilla's list holds well over a hundred roots.
    size_t roots = 0;
    for (size_t at = pem.find("-----BEGIN CERTIFICATE-----"); at != std::string::npos;
         at = pem.find("-----BEGIN CERTIFICATE-----", at + 1))
        ++roots;
    EXPECT_GT(roots, 100u);

    tw::TestApp app;
    StartGame(app, GameStartSettings{});
    EXPECT_TRUE(LinesStartingWith(app.log(), "TLS certificates").empty());
    EXPECT_TRUE(LinesStartingWith(app.log(), "Shipped certificate bundle").empty());
}

}  // namespace
