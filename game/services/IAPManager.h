#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/services/InAppStore.h"
#include "game/core/Singleton.h"

// Sells the five consumable gem packs through the platform's in-app store: registers them on its
// first frame, gives the shop the store's localized prices and starts purchases. A completed
// purchase runs the buyer's callback (which grants the pack); one that completes with no callback
// waiting for it (finished after a restart, or a deferred payment) is granted here from the shop
// row of its pack, so a paid purchase is never lost. Each purchase is granted once: the store is
// told it is complete only after the grant is saved, and the granted transactions are noted so a
// purchase the store delivers again is not paid out twice.
class IAPManager : public Singleton<IAPManager>, public tw::StoreListener {
public:
    static constexpr const char* GEM_1 = "com.velquin.Tumbleweld.gem1";
    static constexpr const char* GEM_2 = "com.velquin.Tumbleweld.gem2";
    static constexpr const char* GEM_3 = "com.velquin.Tumbleweld.gem3";
    static constexpr const char* GEM_4 = "com.velquin.Tumbleweld.gem4";
    static constexpr const char* GEM_5 = "com.velquin.Tumbleweld.gem5";
    // The transactions granted lately, one per line (newest last).
    static constexpr const char* KEY_GRANTED_PURCHASES = "IAP_GRANTED_PURCHASES";
    static constexpr int kGrantedPurchasesKept = 64;

    using BuyCallBack = std::function<void()>;

    void Start() override;
    void OnDestroy() override;

    void InitializePurchasing();
    bool IsInitialized() const { return m_StoreController && m_StoreExtensionProvider; }

    // The product id of pack `id` (1 to 5), none for any other id.
    static std::optional<std::string> GetPackageID(int id);
    // The pack (1 to 5) sold as `productId`, none for any other product.
    static std::optional<int> GetPackageNumber(std::string_view productId);
    // The store's localized price text of pack `packageID`; none while the store is not ready,
    // for an id that is no pack and for a product the store does not know.
    std::optional<std::string> GetPriceCountry(int packageID) const;
    // Remembers the callback (replacing one still waiting) and starts the purchase when the store
    // is ready and sells the product; otherwise nothing happens and no callback waits. The
    // callback waits only while its purchase is under way: one the store refuses, fails or loses
    // is dropped.
    void BuyProductID(std::string_view productId, BuyCallBack a_BuyCallBack);
    // The same for a caller that may go away first (a screen passes itself): once `owner` is
    // destroyed its callback never runs, and the purchase is granted from its pack's shop row.
    void BuyProductID(std::string_view productId, const tw::Object& owner,
                      BuyCallBack a_BuyCallBack);

    bool HasPendingCallback() const { return buyComplete && OwnerLives(); }

    // --- store listener ---
    void OnInitialized(tw::StoreController& controller, tw::StoreExtensions& extensions) override;
    void OnInitializeFailed(tw::InitializationFailureReason reason) override;
    tw::PurchaseProcessingResult ProcessPurchase(const tw::PurchaseEvent& args) override;
    void OnPurchaseFailed(const tw::Product& product, tw::PurchaseFailureReason reason) override;
    // The services were replaced: the controller went with the old store; the new one is asked
    // to start on the next frame.
    void OnStoreClosed() override;

private:
    void Buy(std::string_view productId, BuyCallBack callback,
             std::optional<tw::Ref<tw::Object>> owner);
    bool OwnerLives() const { return !buyCompleteOwner_ || buyCompleteOwner_->Get(); }
    void DropCallback();
    // Drops the waiting callback once no purchase of its product is under way, or its owner is
    // gone.
    void DropCallbackWithoutPurchase();
    // One purchase of `productId` that this started has ended.
    void EndUnderway(const std::string& productId);
    tw::Routine InitializeNextFrame();
    // Pays out a purchase nobody waits for; Pending when it cannot be paid out yet.
    tw::PurchaseProcessingResult GrantPack(const tw::Product& product);
    tw::Routine GrantWhenRecordLoaded();
    // Saves and notes a purchase paid by the buyer's callback, then tells the store, once the
    // wallet has finished counting.
    tw::Routine ConfirmWhenSaved(tw::Product product);
    static std::vector<std::string> GrantedPurchases();
    static bool WasGranted(const std::string& transactionId);
    static void NoteGranted(const std::string& transactionId);

    // Kept for the run; the one instance owns them, so a later run starts without them.
    tw::StoreController* m_StoreController = nullptr;
    tw::StoreExtensions* m_StoreExtensionProvider = nullptr;
    // The store this listens to; set once it was asked to start, cleared when it closes.
    tw::InAppStore* store_ = nullptr;

    BuyCallBack buyComplete;
    std::string buyCompleteProductId_;                     // the product the callback was given for
    std::optional<tw::Ref<tw::Object>> buyCompleteOwner_;  // set: the callback goes with it
    // Products whose purchase this started and the store has not ended yet, in order.
    std::vector<std::string> underway_;
    // Purchases that arrived before the player's record was loaded; GrantWhenRecordLoaded runs
    // while any waits.
    std::vector<tw::Product> waitingForRecord_;
};
