// The gem packs on the local in-app store: product ids, prices, purchases with their pending
// callback, and purchases that complete with no callback waiting (after a restart), granted once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/local/LocalInAppStore.h"
#include "engine/services/local/LocalServices.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "game/data/DataGameManager.h"
#include "game/data/UserDataStore.h"
#include "game/services/IAPManager.h"

using namespace tw;

namespace {

// Gems of the shipped shop rows 1 to 5.
constexpr int kPackGems[] = {0, 60, 330, 700, 1500, 4000};

// The gems of the record as saved (what survives the app stopping now); none before any save.
std::optional<int> SavedGems() {
    const std::string text = PlayerPrefs::GetString(UserDataStore::kUserDataKey);
    if (text.empty()) return std::nullopt;
    UserDataParseResult parsed = UserDataSave::FromJson(text);
    if (!parsed.record) return std::nullopt;
    return parsed.record->Gem;
}

// One run of the game on a data folder: the local services, the data manager with the shipped
// tables and the purchase manager.
struct GameRun {
    explicit GameRun(const std::string& dataDir = {}, bool withData = true)
        : app(TestAppOptions{.dataDir = dataDir}) {
        if (withData) AddData();
        iap = &GameObject::Create("IAPManager").AddComponent<IAPManager>();
    }

    void AddData() { data = &DataGameManager::Instance(); }
    int Gems() const { return data->UserData().Gem; }

    // The shop's completion: the pack's gems (shown with the counting effect in the game).
    IAPManager::BuyCallBack ShopCompletion(int pack, int& runs) {
        return [this, pack, &runs] {
            ++runs;
            data->wallet().AddGem(kPackGems[pack]);
        };
    }
    void Buy(int pack, IAPManager::BuyCallBack callback) {
        iap->BuyProductID(*IAPManager::GetPackageID(pack), std::move(callback));
    }

    TestApp app;
    ServiceControls controls{app.engine()};
    DataGameManager* data = nullptr;
    IAPManager* iap = nullptr;
};

TEST(IAPManagerTest, PackIdsMapToTheFiveProducts) {
    EXPECT_EQ(IAPManager::GetPackageID(0), std::nullopt);
    EXPECT_EQ(IAPManager::GetPackageID(6), std::nullopt);
    EXPECT_EQ(IAPManager::GetPackageID(-1), std::nullopt);
    for (int pack = 1; pack <= 5; ++pack) {
        const std::string id = "com.velquin.Tumbleweld.gem" + std::to_string(pack);
        EXPECT_EQ(IAPManager::GetPackageID(pack), id);
        EXPECT_EQ(IAPManager::GetPackageNumber(id), pack);
    }
    EXPECT_EQ(IAPManager::GetPackageNumber("com.velquin.Tumbleweld.gem6"), std::nullopt);
}

TEST(IAPManagerTest, PricesComeFromTheStoreOnceItIsReady) {
    GameRun run;
    EXPECT_FALSE(run.iap->IsInitialized());
    EXPECT_EQ(run.iap->GetPriceCountry(1), std::nullopt) << "before the store is ready";
    run.app.Step(2);
    ASSERT_TRUE(run.iap->IsInitialized());
    const char* prices[] = {"", "$0.99", "$1.99", "$4.99", "$9.99", "$19.99"};
    for (int pack = 1; pack <= 5; ++pack)
        EXPECT_EQ(run.iap->GetPriceCountry(pack), std::optional<std::string>(prices[pack])) << pack;
    EXPECT_EQ(run.iap->GetPriceCountry(0), std::nullopt);
    EXPECT_EQ(run.iap->GetPriceCountry(6), std::nullopt);
    // Registered in order, as consumables.
    const auto products = run.controls.store().All();
    ASSERT_EQ(products.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(products[i]->definition.id, *IAPManager::GetPackageID(i + 1));
        EXPECT_EQ(products[i]->definition.type, ProductType::Consumable);
    }
}

TEST(IAPManagerTest, UnavailableStoreHasNoPricesAndIgnoresTaps) {
    const std::string dir = TestApp::MakeTempDir();
    {
        TestApp app(TestAppOptions{.dataDir = dir});
        LocalServicesSettings settings;
        settings.dataDir = dir;
        settings.storeCataloguePath = dir + "/catalogue.json";
        std::ofstream(settings.storeCataloguePath) << R"({"available": false})";
        InstallLocalServices(app.engine(), settings);
        DataGameManager& data = DataGameManager::Instance();
        IAPManager& iap = GameObject::Create("IAPManager").AddComponent<IAPManager>();
        app.Step(3);
        EXPECT_FALSE(iap.IsInitialized());
        EXPECT_EQ(iap.GetPriceCountry(2), std::nullopt);
        int runs = 0;
        iap.BuyProductID(IAPManager::GEM_2, [&] { ++runs; });
        app.Step(3);
        EXPECT_EQ(ServiceControls(app.engine()).PurchaseInProgress(), std::nullopt);
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(data.UserData().Gem, 50);
    }
    std::filesystem::remove_all(dir);
}

TEST(IAPManagerTest, PurchaseRunsItsCallbackOnceAndIsConfirmed) {
    GameRun run;
    run.app.Step(2);
    const int before = run.Gems();
    int runs = 0;
    run.Buy(2, run.ShopCompletion(2, runs));
    EXPECT_EQ(run.controls.PurchaseInProgress(), IAPManager::GetPackageID(2));
    EXPECT_TRUE(run.iap->HasPendingCallback());
    run.controls.ChoosePurchaseOutcome(PurchaseOutcome::Success);
    run.app.Step(3);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(run.iap->HasPendingCallback());
    EXPECT_EQ(run.Gems(), before + 330);
    EXPECT_TRUE(run.controls.store().PendingPurchases().empty()) << "consumed";
}

TEST(IAPManagerTest, CancelledOrFailedPurchaseGrantsNothingAndDropsTheCallback) {
    for (PurchaseOutcome outcome : {PurchaseOutcome::Cancel, PurchaseOutcome::Failure}) {
        GameRun run;
        run.app.Step(2);
        int runs = 0;
        run.Buy(1, run.ShopCompletion(1, runs));
        run.controls.ChoosePurchaseOutcome(outcome);
        run.app.Step(2);
        EXPECT_FALSE(run.iap->HasPendingCallback());
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(run.Gems(), 50);
    }
}

TEST(IAPManagerTest, AFailedThenASuccessfulPurchaseRunsOnlyTheSecondCallback) {
    for (int secondPack : {1, 4}) {
        SCOPED_TRACE(secondPack);
        GameRun run;
        run.app.Step(2);
        int firstRuns = 0, secondRuns = 0;
        run.Buy(1, run.ShopCompletion(1, firstRuns));
        run.controls.ChoosePurchaseOutcome(PurchaseOutcome::Failure);
        run.app.Step();
        run.Buy(secondPack, run.ShopCompletion(secondPack, secondRuns));
        run.controls.ChoosePurchaseOutcome(PurchaseOutcome::Success);
        run.app.Step(3);
        EXPECT_EQ(firstRuns, 0);
        EXPECT_EQ(secondRuns, 1);
        EXPECT_EQ(run.Gems(), 50 + kPackGems[secondPack]);
    }
}

TEST(IAPManagerTest, SecondTapReplacesTheWaitingCallback) {
    // The purchase sheet is open for pack 1 when pack 3 is tapped: the store starts nothing new,
    // and the callback waiting is pack 3's until the store says it refused pack 3.
    GameRun run;
    run.app.Step(2);
    int firstRuns = 0, secondRuns = 0;
    run.Buy(1, run.ShopCompletion(1, firstRuns));
    run.Buy(3, run.ShopCompletion(3, secondRuns));
    EXPECT_EQ(run.controls.PurchaseInProgress(), IAPManager::GetPackageID(1));
    run.controls.ChoosePurchaseOutcome(PurchaseOutcome::Success);
    run.app.Step(2);
    EXPECT_EQ(firstRuns, 0) << "the first callback was replaced";
    EXPECT_EQ(secondRuns, 0) << "pack 3's callback does not pay for pack 1";
    EXPECT_EQ(run.Gems(), 50 + 60) << "pack 1 is granted by its own product id";
    EXPECT_FALSE(run.iap->HasPendingCallback()) << "pack 3's purchase never started";
    EXPECT_TRUE(run.controls.store().PendingPurchases().empty());

    // A new tap on pack 3 completes its own purchase, once.
    run.Buy(3, run.ShopCompletion(3, secondRuns));
    run.controls.ChoosePurchaseOutcome(PurchaseOutcome::Success);
    run.app.Step(3);
    EXPECT_EQ(secondRuns, 1);
    EXPECT_EQ(run.Gems(), 50 + 60 + 700);
}

TEST(IAPManagerTest, ARefusedPacksCallbackDoesNotOutliveTheOneUnderWay) {
    // Pack 3 is tapped while pack 1's sheet is open; pack 1 then ends either way. Pack 3's
    // callback must not wait on: a pack 3 purchase the store delivers later (one restored from
    // an earlier run) would run it, long after the screen that gave it.
    for (PurchaseOutcome outcome :
         {PurchaseOutcome::Cancel, PurchaseOutcome::Failure, PurchaseOutcome::Success}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        GameRun run;
        run.app.Step(2);
        int firstRuns = 0, refusedRuns = 0;
        run.Buy(1, run.ShopCompletion(1, firstRuns));
        run.Buy(3, run.ShopCompletion(3, refusedRuns));
        run.controls.ChoosePurchaseOutcome(outcome);
        run.app.Step(2);
        EXPECT_FALSE(run.iap->HasPendingCallback());
        const int gems = run.Gems();

        PlayerPrefs::SetString(LocalInAppStore::kPendingKey,
                               R"([{"transactionId":"RESTORED-1",)"
                               R"("productId":"com.velquin.Tumbleweld.gem3"}])");
        run.controls.store().RestoreTransactions({});
        run.app.Step(3);
        EXPECT_EQ(refusedRuns, 0);
        EXPECT_EQ(firstRuns, 0);
        EXPECT_EQ(run.Gems(), gems + kPackGems[3]) << "granted from its shop row";
        EXPECT_TRUE(run.controls.store().PendingPurchases().empty());
    }
}

TEST(IAPManagerTest, APurchaseCallbackGoesWithItsOwner) {
    for (bool ownerDestroyed : {false, true}) {
        SCOPED_TRACE(ownerDestroyed);
        GameRun run;
        run.app.Step(2);
        int runs = 0;
        GameObject& screen = GameObject::Create("ShopScreen");
        run.iap->BuyProductID(*IAPManager::GetPackageID(2), screen, run.ShopCompletion(2, runs));
        if (ownerDestroyed) Destroy(screen);
        run.app.Step();
        EXPECT_EQ(run.iap->HasPendingCallback(), !ownerDestroyed);
        run.controls.ChoosePurchaseOutcome(PurchaseOutcome::Success);
        run.app.Step(3);
        EXPECT_EQ(runs, ownerDestroyed ? 0 : 1);
        EXPECT_EQ(run.Gems(), 50 + kPackGems[2]) << "paid once either way";
        EXPECT_TRUE(run.controls.store().PendingPurchases().empty());
    }
}

TEST(IAPManagerTest, AReplacedStoreIsLetGoAndTheNewOneServes) {
    GameRun run;
    run.app.Step(2);
    ASSERT_EQ(run.iap->GetPriceCountry(1), std::optional<std::string>("$0.99"));
    int runs = 0;
    run.Buy(2, run.ShopCompletion(2, runs));
    // A second install of the local services, with the old store's sheet open.
    InstallLocalServices(run.app.engine(), LocalServicesSettings{.dataDir = run.app.dataDir()});
    EXPECT_FALSE(run.iap->IsInitialized());
    EXPECT_EQ(run.iap->GetPriceCountry(1), std::nullopt);
    EXPECT_FALSE(run.iap->HasPendingCallback()) << "its purchase went with the old store";
    run.app.Step(3);
    ASSERT_TRUE(run.iap->IsInitialized()) << "the new store is asked to start";
    EXPECT_EQ(run.iap->GetPriceCountry(1), std::optional<std::string>("$0.99"));
    run.Buy(2, run.ShopCompletion(2, runs));
    run.controls.ChoosePurchaseOutcome(PurchaseOutcome::Success);
    run.app.Step(3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(run.Gems(), 50 + kPackGems[2]);
}

TEST(IAPManagerTest, TwoPurchasesInFlightRunOnlyTheSecondCallbackOnce) {
    // A store that completes at once lets both purchases happen before either is delivered.
    GameRun run;
    run.app.Step(2);
    run.controls.SetAutomaticPurchaseOutcome(PurchaseOutcome::Success);
    int firstRuns = 0, secondRuns = 0;
    run.Buy(2, run.ShopCompletion(2, firstRuns));
    run.Buy(5, run.ShopCompletion(5, secondRuns));
    run.app.Step(3);
    EXPECT_EQ(firstRuns, 0);
    EXPECT_EQ(secondRuns, 1);
    EXPECT_EQ(run.Gems(), 50 + 330 + 4000) << "both paid packs are granted";
    EXPECT_TRUE(run.controls.store().PendingPurchases().empty());
}

TEST(IAPManagerTest, PurchaseCompletedAfterARestartIsGrantedOnce) {
    const std::string dir = TestApp::MakeTempDir();
    {
        GameRun first(dir);
        first.app.Step(2);
        int runs = 0;
        first.Buy(3, first.ShopCompletion(3, runs));
        first.controls.ChoosePurchaseOutcome(PurchaseOutcome::Success);
        // The app is closed before the store delivers the purchase.
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(first.controls.store().PendingPurchases().size(), 1u);
    }
    {
        GameRun second(dir);
        second.app.Step(3);
        EXPECT_EQ(second.Gems(), 50 + 700);
        EXPECT_TRUE(second.controls.store().PendingPurchases().empty());
        EXPECT_TRUE(
            second.app.log().ContainsSubstring("700 gems granted for com.velquin.Tumbleweld.gem3"));
    }
    {
        GameRun third(dir);
        third.app.Step(3);
        EXPECT_EQ(third.Gems(), 50 + 700) << "granted exactly once";
    }
    std::filesystem::remove_all(dir);
}

TEST(IAPManagerTest, CountedGemsAreSavedBeforeTheStoreHearsOfThePurchase) {
    // The shop's callback counts the gems in over a few frames and saves them at the end. Every
    // frame ends with a commit to disk, so stopping the app after any frame keeps what that frame
    // saved. Played for every frame of the count and a few after.
    constexpr int kPack = 3;
    const auto buyCounted = [](GameRun& run) {
        run.app.Step(2);
        run.Buy(kPack, [&run] { run.data->wallet().AddGemWithEffect(kPackGems[kPack]); });
        run.controls.ChoosePurchaseOutcome(PurchaseOutcome::Success);
    };

    // An uninterrupted purchase: the store hears of it only once the counted gems are saved.
    int framesToConfirm = 0;
    {
        GameRun run;
        buyCounted(run);
        bool counted = false;
        while (!run.controls.store().PendingPurchases().empty() && framesToConfirm < 120) {
            run.app.Step();
            ++framesToConfirm;
            counted = counted || run.data->wallet().counting();
            if (!run.controls.store().PendingPurchases().empty()) continue;
            EXPECT_FALSE(run.data->wallet().counting());
            EXPECT_EQ(SavedGems(), 50 + kPackGems[kPack]) << "saved in the confirming frame";
        }
        EXPECT_TRUE(counted) << "the callback's count ran over several frames";
        ASSERT_TRUE(run.controls.store().PendingPurchases().empty());
        EXPECT_GT(framesToConfirm, 5);
        EXPECT_EQ(run.Gems(), 50 + kPackGems[kPack]);
    }

    for (int stopAfter = 1; stopAfter <= framesToConfirm + 2; ++stopAfter) {
        SCOPED_TRACE(stopAfter);
        const std::string dir = TestApp::MakeTempDir();
        {
            GameRun first(dir);
            buyCounted(first);
            first.app.Step(stopAfter);
        }
        {
            GameRun second(dir);
            second.app.Step(3);
            EXPECT_EQ(second.Gems(), 50 + kPackGems[kPack]) << "granted exactly once";
            EXPECT_TRUE(second.controls.store().PendingPurchases().empty());
        }
        std::filesystem::remove_all(dir);
    }
}

TEST(IAPManagerTest, PurchaseDeliveredAgainAfterItsGrantIsNotPaidTwice) {
    // The grant was saved but the app stopped before the store heard the purchase was complete:
    // the store delivers it again at the next start.
    const std::string dir = TestApp::MakeTempDir();
    std::string transaction;
    {
        GameRun first(dir);
        first.app.Step(2);
        first.controls.SetAutomaticPurchaseOutcome(PurchaseOutcome::Success);
        first.Buy(4, {});  // no callback waits: granted by its product id
        first.app.Step(3);
        EXPECT_EQ(first.Gems(), 50 + 1500);
        const std::string granted = PlayerPrefs::GetString(IAPManager::KEY_GRANTED_PURCHASES);
        ASSERT_FALSE(granted.empty());
        transaction = granted.substr(0, granted.find('\n'));
        // Put the delivered purchase back, as a store that never got the confirmation keeps it.
        PlayerPrefs::SetString(LocalInAppStore::kPendingKey,
                               R"([{"transactionId":")" + transaction +
                                   R"(","productId":"com.velquin.Tumbleweld.gem4"}])");
        first.app.Step();
    }
    {
        GameRun second(dir);
        second.app.Step(3);
        EXPECT_EQ(second.Gems(), 50 + 1500);
        EXPECT_TRUE(second.controls.store().PendingPurchases().empty()) << "confirmed";
        EXPECT_TRUE(
            second.app.log().Contains("IAP: purchase " + transaction + " was granted already"));
    }
    std::filesystem::remove_all(dir);
}

TEST(IAPManagerTest, PurchaseArrivingBeforeThePlayersRecordWaitsForIt) {
    const std::string dir = TestApp::MakeTempDir();
    {
        GameRun first(dir);
        first.app.Step(2);
        first.Buy(1, {});
        first.controls.ChoosePurchaseOutcome(PurchaseOutcome::Success);
    }
    {
        GameRun second(dir, /*withData=*/false);
        second.app.Step(3);
        EXPECT_EQ(second.controls.store().PendingPurchases().size(), 1u)
            << "kept with the store while there is no record to pay into";
        second.AddData();
        second.app.Step(2);
        EXPECT_EQ(second.Gems(), 50 + 60);
        EXPECT_TRUE(second.controls.store().PendingPurchases().empty());
        second.app.Step(5);
        EXPECT_EQ(second.Gems(), 50 + 60);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
