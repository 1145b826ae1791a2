/*
 * Takes the local in-app store through whole app runs: initialization, the purchase sheet,
 * failures, and delivery of purchases that were never confirmed. A StoreRun holds one app, its
 * controls and a RecordingListener; Start registers the listener and runs a frame, after which the
 * tests buy through the controller the listener was given. ServiceControls plays the player by
 * choosing the sheet's outcome, and the result reaches the listener on a later Step. Tests about
 * restarts build several StoreRuns one after another on the same data folder, which is what
 * carries pending purchases over.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ServiceTestUtil.h"
#include "engine/services/Services.h"
#include "engine/services/local/LocalInAppStore.h"
#include "engine/services/local/StoreCatalogue.h"
#include "engine/testing/ServiceControls.h"

namespace tw {
namespace {

// The order matters: the price test pairs index i with the i-th default price. The catalogues in
// the tests spell these ids out, so both must change together.
const std::vector<std::string> kGems = {
    "com.velquin.Tumbleweld.gem1", "com.velquin.Tumbleweld.gem2", "com.velquin.Tumbleweld.gem3",
    "com.velquin.Tumbleweld.gem4", "com.velquin.Tumbleweld.gem5"};

// Records what the store told it; answers purchases with `answer`.
class RecordingListener : public StoreListener {
public:
    // Keeps plain pointers to objects the listener does not own. They are good until
    // OnStoreClosed, which clears them.
    void OnInitialized(StoreController& c, StoreExtensions& e) override {
        controller = &c;
        extensions = &e;
    }
    void OnInitializeFailed(InitializationFailureReason r) override { initFailure = r; }
    // The answer decides what becomes of the purchase: Complete consumes it, while Pending leaves
    // it in PendingPurchases to be confirmed or delivered again. Set `answer` before the frame
    // that delivers.
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& e) override {
        purchases.push_back(e.purchasedProduct);
        return answer;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
        failures.emplace_back(p.definition.id, r);
    }
    void OnStoreClosed() override {
        controller = nullptr;
        extensions = nullptr;
        ++closed;
    }

    StoreController* controller = nullptr;
    StoreExtensions* extensions = nullptr;
    std::optional<InitializationFailureReason> initFailure;
    std::vector<Product> purchases;
    std::vector<std::pair<std::string, PurchaseFailureReason>> failures;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    int closed = 0;
};

// The gems are registered first and the failing product last, so the gems take the first five
// default prices.
StoreConfiguration GemConfiguration() {
    StoreConfiguration c;
    for (const auto& id : kGems)
        c.AddProduct(id, ProductType::Consumable);
    c.AddProduct(LocalInAppStore::kFailingProductId, ProductType::Consumable);
    return c;
}

// One app run with the local store started for a listener.
struct StoreRun {
    // An empty catalogue leaves the path from SettingsFor alone. Otherwise the file is written
    // before the services that get its path are installed.
    explicit StoreRun(const std::string& dataDir = {}, const std::string& catalogue = {})
        : app(TestAppOptions{.dataDir = dataDir}) {
        auto settings = testutil::SettingsFor(app);
        if (!catalogue.empty()) {
            settings.storeCataloguePath = app.dataDir() + "/catalogue.json";
            testutil::WriteFile(settings.storeCataloguePath, catalogue);
        }
        InstallLocalServices(app.engine(), settings);
    }
    // Runs before any member is destroyed, so the store lets go of the listener while it still
    // exists. Some tests have removed it already, so removing a listener the store does not hold
    // must do no harm.
    ~StoreRun() { Services::Get().store().RemoveListener(listener); }
    // The frame lets the store's answer arrive, so callers can use listener.controller right
    // afterwards, unless initialization failed. Purchases left pending by an earlier run are
    // delivered here as well.
    void Start() {
        Services::Get().store().Initialize(GemConfiguration(), listener);
        app.Step();
    }

    TestApp app;
    ServiceControls controls{app.engine()};
    RecordingListener listener;
};

TEST(InAppStore, DefaultPricesFollowRegistrationOrderAndTheCatalogueOverrides) {
    {
        StoreRun plain;
        plain.Start();
        ASSERT_NE(plain.listener.controller, nullptr);
        const char* defaults[] = {"$0.99", "$1.99", "$4.99", "$9.99", "$19.99"};
        for (size_t i = 0; i < kGems.size(); ++i) {
            const Product* p = plain.listener.controller->WithId(kGems[i]);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->metadata.localizedPriceString, defaults[i]);
            EXPECT_TRUE(p->availableToPurchase);
            EXPECT_EQ(p->definition.type, ProductType::Consumable);
        }
        // An id that was never registered gives null rather than an empty product.
        EXPECT_EQ(plain.listener.controller->WithId("com.other"), nullptr);
    }

    // Four cases in one catalogue. gem1 has a number, formatted with the currency as "€1.09"; gem2
    // has a priceText, shown as written; gem3 is unavailable, so WithId finds nothing; gem4 is not
    // listed and keeps its default amount of 9.99, but in the catalogue's currency.
    StoreRun priced({}, R"({"currency": "EUR", "products": {
        "com.velquin.Tumbleweld.gem1": {"title": "Gem Pouch", "price": 1.09},
        "com.velquin.Tumbleweld.gem2": {"priceText": "2,29 €"},
        "com.velquin.Tumbleweld.gem3": {"unavailable": true}}})");
    priced.Start();
    auto& c = *priced.listener.controller;
    EXPECT_EQ(c.WithId(kGems[0])->metadata.localizedPriceString, "€1.09");
    EXPECT_EQ(c.WithId(kGems[0])->metadata.localizedTitle, "Gem Pouch");
    EXPECT_EQ(c.WithId(kGems[1])->metadata.localizedPriceString, "2,29 €");
    EXPECT_EQ(c.WithId(kGems[2]), nullptr);
    EXPECT_EQ(c.WithId(kGems[3])->metadata.localizedPriceString, "€9.99");
}

TEST(InAppStore, UnavailableStoreFailsItsInitializationAndEveryPurchase) {
    StoreRun run({}, R"({"available": false})");
    run.Start();
    EXPECT_EQ(run.listener.initFailure, InitializationFailureReason::PurchasingUnavailable);
    EXPECT_EQ(run.listener.controller, nullptr);
    // The listener never got a controller, so the purchase is started on the store itself. It
    // still has to be answered with a failure.
    run.controls.store().InitiatePurchase(kGems[0]);
    run.app.Step();
    ASSERT_EQ(run.listener.failures.size(), 1u);
    EXPECT_EQ(run.listener.failures[0].second, PurchaseFailureReason::PurchasingUnavailable);
}

TEST(InAppStore, ConfirmedSheetCompletesThePurchaseOnTheNextFrame) {
    StoreRun run;
    run.Start();
    run.listener.controller->InitiatePurchase(*run.listener.controller->WithId(kGems[2]));
    EXPECT_EQ(run.controls.PurchaseInProgress(), kGems[2]);
    run.app.Step(3);  // the sheet waits for the player
    EXPECT_TRUE(run.listener.purchases.empty());
    // Choosing the outcome does not call the listener at once; the purchase is delivered in the
    // Step that follows.
    run.controls.ChoosePurchaseOutcome(PurchaseOutcome::Success);
    EXPECT_TRUE(run.listener.purchases.empty());
    run.app.Step();
    ASSERT_EQ(run.listener.purchases.size(), 1u);
    EXPECT_EQ(run.listener.purchases[0].definition.id, kGems[2]);
    EXPECT_FALSE(run.listener.purchases[0].transactionId.empty());
    EXPECT_TRUE(run.listener.failures.empty());
    EXPECT_TRUE(run.controls.store().PendingPurchases().empty());  // consumed
    EXPECT_FALSE(run.controls.PurchaseInProgress());
}

TEST(InAppStore, FailedAndCancelledPurchasesGrantNothing) {
    struct Case {
        std::string product;
        PurchaseOutcome outcome;
        PurchaseFailureReason expected;
    };
    // The first two cases fail by the outcome chosen on the sheet. The last two choose Success and
    // fail all the same, because of the product: the store declines kFailingProductId, and the
    // catalogue gives gem5 its own failure.
    const std::vector<Case> cases = {
        {kGems[0], PurchaseOutcome::Cancel, PurchaseFailureReason::UserCancelled},
        {kGems[0], PurchaseOutcome::Failure, PurchaseFailureReason::PaymentDeclined},
        {LocalInAppStore::kFailingProductId, PurchaseOutcome::Success,
         PurchaseFailureReason::PaymentDeclined},
        {kGems[4], PurchaseOutcome::Success, PurchaseFailureReason::SignatureInvalid},
    };
    StoreRun run({}, R"({"products": {"com.velquin.Tumbleweld.gem5":
                                          {"failure": "SignatureInvalid"}}})");
    run.Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        // Emptied so that entry 0 belongs to this case. Each case also settles its sheet before
        // the next begins; a sheet left open would turn the next purchase into
        // ExistingPurchasePending.
        run.listener.failures.clear();
        run.listener.controller->InitiatePurchase(c.product);
        run.controls.ChoosePurchaseOutcome(c.outcome);
        run.app.Step();
        ASSERT_EQ(run.listener.failures.size(), 1u);
        EXPECT_EQ(run.listener.failures[0].first, c.product);
        EXPECT_EQ(run.listener.failures[0].second, c.expected);
    }
    EXPECT_TRUE(run.listener.purchases.empty());
    EXPECT_TRUE(run.controls.store().PendingPurchases().empty());
}

TEST(InAppStore, UnknownProductsAndASecondPurchaseWhileTheSheetIsOpen) {
    StoreRun run;
    run.Start();
    // The refused id leaves no purchase in progress, so the gem bought next gets the sheet.
    run.listener.controller->InitiatePurchase("com.not.registered");
    run.app.Step();
    ASSERT_EQ(run.listener.failures.size(), 1u);
    EXPECT_EQ(run.listener.failures[0].second, PurchaseFailureReason::ProductUnavailable);

    run.listener.controller->InitiatePurchase(kGems[0]);
    run.listener.controller->InitiatePurchase(kGems[1]);  // the sheet of the first is modal
    EXPECT_EQ(run.controls.PurchaseInProgress(), kGems[0]);
    run.controls.ChoosePurchaseOutcome(PurchaseOutcome::Success);
    run.app.Step();
    ASSERT_EQ(run.listener.purchases.size(), 1u);
    EXPECT_EQ(run.listener.purchases[0].definition.id, kGems[0]);
    // Two in all: the unknown product from above, then the purchase refused while the sheet was
    // open, at index 1.
    ASSERT_EQ(run.listener.failures.size(), 2u) << "the second purchase is refused, and said so";
    EXPECT_EQ(run.listener.failures[1],
              std::make_pair(kGems[1], PurchaseFailureReason::ExistingPurchasePending));
}

TEST(InAppStore, AStoreReplacedUnderItsListenerTellsIt) {
    StoreRun run;
    run.Start();
    ASSERT_NE(run.listener.controller, nullptr);
    // Installing again replaces the store while the listener is still registered. OnStoreClosed
    // comes within this call, with no frame needed, and clears the controller that would otherwise
    // dangle.
    InstallLocalServices(run.app.engine(), testutil::SettingsFor(run.app));
    EXPECT_EQ(run.listener.closed, 1);
    EXPECT_EQ(run.listener.controller, nullptr);
    // A listener that left before is not told.
    run.Start();
    // The listener had joined the new store in Start, so without this call the next install would
    // raise `closed` to 2.
    Services::Get().store().RemoveListener(run.listener);
    InstallLocalServices(run.app.engine(), testutil::SettingsFor(run.app));
    EXPECT_EQ(run.listener.closed, 1);
}

TEST(InAppStore, APurchaseNobodyHeardIsDeliveredAfterARestartUntilConfirmed) {
    const std::string dir = TestApp::MakeTempDir();
    {
        // Each block is one app run. Its end destroys the app, and the next block finds only what
        // was stored in `dir`.
        StoreRun first(dir);
        first.Start();
        first.listener.controller->InitiatePurchase(kGems[1]);
        // The app goes away from the store (the shop closed) before the player confirms.
        Services::Get().store().RemoveListener(first.listener);
        first.controls.ChoosePurchaseOutcome(PurchaseOutcome::Success);
        first.app.Step(2);
        EXPECT_TRUE(first.listener.purchases.empty());
        // The payment went through but no listener took it, so it has to stay pending instead of
        // being lost.
        ASSERT_EQ(first.controls.store().PendingPurchases().size(), 1u);
    }
    std::string transaction;
    {
        StoreRun second(dir);
        // Must be set before Start, whose frame already delivers the purchase from the first run.
        second.listener.answer = PurchaseProcessingResult::Pending;  // grants later
        second.Start();
        ASSERT_EQ(second.listener.purchases.size(), 1u);
        EXPECT_EQ(second.listener.purchases[0].definition.id, kGems[1]);
        transaction = second.listener.purchases[0].transactionId;
        second.app.Step(5);
        EXPECT_EQ(second.listener.purchases.size(), 1u);  // once per listener
    }
    {
        StoreRun third(dir);
        third.Start();  // still unconfirmed: delivered again, and consumed this time
        ASSERT_EQ(third.listener.purchases.size(), 1u);
        // The same transaction id as in the second run, so an app can tell a repeated delivery
        // from a new purchase.
        EXPECT_EQ(third.listener.purchases[0].transactionId, transaction);
    }
    {
        StoreRun fourth(dir);
        fourth.Start();
        // The third run's listener answered Complete, so nothing is left to deliver, however many
        // frames pass.
        fourth.app.Step(3);
        EXPECT_TRUE(fourth.listener.purchases.empty());
        EXPECT_TRUE(fourth.controls.store().PendingPurchases().empty());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(InAppStore, ConfirmPendingPurchaseConsumesIt) {
    const std::string dir = TestApp::MakeTempDir();
    {
        StoreRun run(dir);
        run.listener.answer = PurchaseProcessingResult::Pending;
        run.Start();
        // With an automatic outcome no sheet waits for the player, so the second purchase can
        // follow directly without being refused.
        run.controls.SetAutomaticPurchaseOutcome(PurchaseOutcome::Success);
        run.listener.controller->InitiatePurchase(kGems[3]);
        run.listener.controller->InitiatePurchase(kGems[4]);
        run.app.Step();
        ASSERT_EQ(run.listener.purchases.size(), 2u);
        EXPECT_NE(run.listener.purchases[0].transactionId, run.listener.purchases[1].transactionId);
        EXPECT_EQ(run.controls.store().PendingPurchases().size(), 2u);
        // Takes effect at once, without a frame. Of gem4 and gem5 only gem5 is left, and its id is
        // the second part of the pending entry.
        run.listener.controller->ConfirmPendingPurchase(run.listener.purchases[0]);
        ASSERT_EQ(run.controls.store().PendingPurchases().size(), 1u);
        EXPECT_EQ(run.controls.store().PendingPurchases()[0].second, kGems[4]);
        // Restoring delivers the one still pending to this listener again.
        bool restored = false;
        run.listener.extensions->RestoreTransactions([&](bool ok) { restored = ok; });
        run.app.Step();
        EXPECT_TRUE(restored);
        // Two deliveries from before plus the restored gem5; the confirmed gem4 does not come
        // back.
        ASSERT_EQ(run.listener.purchases.size(), 3u);
        EXPECT_EQ(run.listener.purchases[2].definition.id, kGems[4]);
    }
    {
        StoreRun next(dir);
        next.Start();
        // The confirmation was stored as well: the new run hears of gem5 alone.
        ASSERT_EQ(next.listener.purchases.size(), 1u);
        EXPECT_EQ(next.listener.purchases[0].definition.id, kGems[4]);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace tw
