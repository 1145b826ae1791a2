/*
 * Runs the local push, social-event and analytics services without a phone and checks in which
 * frame their callbacks arrive. The tests register callbacks or make calls and then step a
 * TestApp, because tokens, messages and the ready callback come with a later frame, not inside the
 * registering call. ServiceControls plays the outside world: it delivers push messages and opens
 * the counters the local services keep. The last test differs: it installs nothing and lets
 * Services::Get() do it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceTestUtil.h"
#include "engine/services/Services.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/services/local/LocalSocialAppEvents.h"
#include "engine/testing/ServiceControls.h"

namespace tw {
namespace {

TEST(PushMessaging, TokenArrivesNextFrameAndStaysTheSameAfterARestart) {
    // Both apps below get this directory, so what the first one stored is still there for the
    // second; the closing scope between them stands for the restart.
    const std::string dir = TestApp::MakeTempDir();
    std::string firstToken;
    {
        TestApp app(TestAppOptions{.dataDir = dir});
        InstallLocalServices(app.engine(), testutil::SettingsFor(app));
        std::vector<std::string> tokens;
        Services::Get().push().AddTokenReceived([&](const std::string& t) { tokens.push_back(t); });
        EXPECT_TRUE(tokens.empty());
        // Three frames, not one, so a token sent again on a later frame would make the count 2 or
        // 3.
        app.Step(3);
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_FALSE(tokens[0].empty());
        firstToken = tokens[0];
    }
    {
        TestApp app(TestAppOptions{.dataDir = dir});
        InstallLocalServices(app.engine(), testutil::SettingsFor(app));
        std::string token;
        Services::Get().push().AddTokenReceived([&](const std::string& t) { token = t; });
        app.Step();
        EXPECT_EQ(token, firstToken);
    }
    // With an error_code, remove_all reports trouble instead of throwing, so a failed cleanup does
    // not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Made from the device clock's reading, so a replayed run's store holds its recording's token;
// devices starting at other times get other tokens.
TEST(PushMessaging, TheTokenIsMadeFromTheDeviceClock) {
    auto tokenAt = [](const char* time) {
        TestApp app;
        LocalServicesSettings settings = testutil::SettingsFor(app);
        const DateTime now = *DateTime::Parse(time);
        // The clock is frozen at the parsed time, so the number of frames run cannot change the
        // token.
        settings.deviceTime = [now] { return now; };
        InstallLocalServices(app.engine(), settings);
        std::string token;
        Services::Get().push().AddTokenReceived([&](const std::string& t) { token = t; });
        app.Step();
        return token;
    };
    const std::string first = tokenAt("2026-05-04T09:00:00.0000000+02:00");
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(first.rfind("local-", 0), 0u) << first;
    EXPECT_EQ(tokenAt("2026-05-04T09:00:00.0000000+02:00"), first);
    // One step in the seventh decimal, 100 ns, is enough to give another token.
    EXPECT_NE(tokenAt("2026-05-04T09:00:00.0000001+02:00"), first);
}

TEST(PushMessaging, MessagesWaitForAHandlerAndRemovedHandlersHearNothing) {
    TestApp app;
    InstallLocalServices(app.engine(), testutil::SettingsFor(app));
    ServiceControls controls(app.engine());
    controls.DeliverPushMessage({.messageId = "early", .title = "Gift", .data = {{"gems", "5"}}});
    // This frame passes with no handler registered; the message has to outlive it.
    app.Step();
    std::vector<PushMessage> got;
    const int id =
        Services::Get().push().AddMessageReceived([&](const PushMessage& m) { got.push_back(m); });
    app.Step();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].messageId, "early");
    EXPECT_EQ(got[0].data.at("gems"), "5");
    controls.DeliverPushMessage({.messageId = "second"});
    app.Step();
    ASSERT_EQ(got.size(), 2u);
    Services::Get().push().Remove(id);
    controls.DeliverPushMessage({.messageId = "third"});
    // The second frame would catch a message delivered late to the removed handler.
    app.Step(2);
    EXPECT_EQ(got.size(), 2u);
}

TEST(SocialAppEvents, ReadyOnTheNextFrameThenLogsAndCounts) {
    TestApp app;
    InstallLocalServices(app.engine(), testutil::SettingsFor(app));
    ServiceControls controls(app.engine());
    SocialAppEvents& social = Services::Get().socialEvents();
    EXPECT_FALSE(social.IsInitialized());
    social.LogAppEvent("too_early", 1.0);  // dropped, as the phone SDK does before init
    bool ready = false;
    // The single activation counted below comes from this callback, so it also shows that the
    // service is usable by the time it reports ready.
    social.Initialize([&] {
        ready = true;
        social.ActivateApp();
    });
    EXPECT_FALSE(ready);
    app.Step();
    EXPECT_TRUE(ready);
    EXPECT_TRUE(social.IsInitialized());
    social.LogAppEvent("play_level", 1.0);
    social.LogAppEvent("play_level", 1.0);
    social.LogAppEvent("open_shop");
    auto& local = controls.socialEvents();
    EXPECT_EQ(local.activations(), 1);
    EXPECT_EQ(local.EventCount("play_level"), 2);
    EXPECT_EQ(local.ValueSum("play_level"), 2.0);
    EXPECT_EQ(local.EventCount("open_shop"), 1);
    EXPECT_EQ(local.EventCount("too_early"), 0);
    EXPECT_TRUE(app.log().Contains("App events: app activated"));
    EXPECT_TRUE(app.log().Contains("App events: play_level (value 1.0)"));
    EXPECT_TRUE(app.log().Contains("App events: open_shop"));
}

// The value is written as the JSON library writes a number, whole sums and others alike.
TEST(SocialAppEvents, ValuesAreWrittenAsJsonNumbers) {
    TestApp app;
    InstallLocalServices(app.engine(), testutil::SettingsFor(app));
    SocialAppEvents& social = Services::Get().socialEvents();
    // An empty callback is allowed; the frame after it is still needed, since events logged before
    // the service is ready are dropped.
    social.Initialize({});
    app.Step();
    // The pair 123456789012345.0 and 1e15 straddles the switch to exponent form: fifteen digits
    // are written out, sixteen are not. Negative zero keeps its sign.
    const std::vector<std::pair<double, const char*>> cases = {
        {1.0, "1.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-3.0, "-3.0"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {123456789012345.0, "123456789012345.0"},
        {1e15, "1e+15"},
        {1e-5, "1e-05"},
    };
    for (const auto& [value, text] : cases) {
        // Clearing leaves only this case's line to match. The service's own counters are
        // untouched, so the count after the loop is still all nine events.
        app.log().Clear();
        social.LogAppEvent("a_rather_long_event_name_beyond_short_strings", value);
        EXPECT_TRUE(app.log().Contains(
            std::string("App events: a_rather_long_event_name_beyond_short_strings (value ") +
            text + ")"))
            << text;
    }
    ServiceControls controls(app.engine());
    EXPECT_EQ(controls.socialEvents().EventCount("a_rather_long_event_name_beyond_short_strings"),
              static_cast<int>(cases.size()));
}

TEST(Services, GetInstallsLocalServicesWhenNoneWereInstalled) {
    // A bare engine: the test app installs services of its own.
    Engine engine(std::make_unique<ManualClock>(1.0 / 60));
    Services& s = Services::Get();
    EXPECT_TRUE(s.complete());
    s.analytics().LogEvent("in_memory");
    ServiceControls controls(engine);
    EXPECT_EQ(controls.analytics().events().size(), 1u);
    // An empty path means that the events are held in memory and no file is written.
    EXPECT_TRUE(controls.analytics().path().empty());
}

}  // namespace
}  // namespace tw
