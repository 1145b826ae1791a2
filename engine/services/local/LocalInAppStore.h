#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/services/InAppStore.h"
#include "engine/services/ServiceHooks.h"
#include "engine/services/local/StoreCatalogue.h"

namespace tw {

class ServiceOverlay;

enum class PurchaseOutcome { Success, Failure, Cancel };

// The desktop and test store. Prices come from the catalogue; a purchase shows a sheet in the
// services overlay (title, price, buy and cancel) and its outcome reaches the listener on the next
// frame. Every completed purchase is written to the key-value store before it is delivered and
// stays there until the app consumes it (ProcessPurchase returns Complete, or
// ConfirmPendingPurchase): one that finishes with no listener, or that the app leaves pending, is
// delivered again to the next listener, also after a restart. One purchase runs at a time: a
// second one asked for meanwhile fails with ExistingPurchasePending.
class LocalInAppStore final : public InAppStore,
                              public StoreController,
                              public StoreExtensions,
                              public ServiceHooks {
public:
    // Confirming a purchase of this product always fails (PaymentDeclined), catalogue or not.
    static constexpr const char* kFailingProductId = "tw.test.failing_product";
    static constexpr const char* kPendingKey = "tw.services.store.pending";
    static constexpr const char* kTransactionKey = "tw.services.store.lastTransaction";

    LocalInAppStore(StoreCatalogue catalogue, std::shared_ptr<ServiceOverlay> overlay);
    ~LocalInAppStore() override;

    // InAppStore
    void Initialize(const StoreConfiguration& configuration, StoreListener& listener) override;
    void RemoveListener(StoreListener& listener) override;
    // StoreController
    const Product* WithId(std::string_view productId) const override;
    std::vector<const Product*> All() const override;
    void InitiatePurchase(const Product& product) override;
    void InitiatePurchase(std::string_view productId) override;
    void ConfirmPendingPurchase(const Product& product) override;
    // StoreExtensions
    void RestoreTransactions(std::function<void(bool)> onDone) override;

    void BeginFrame() override;

    // --- Driving it (the sheet's buttons, test controls) ---
    bool ready() const { return ready_; }
    // The product whose sheet is open, if any.
    std::optional<std::string> purchaseInProgress() const;
    // Ends the open purchase as the player would: buy (the product may still fail), fail, cancel.
    void ChooseOutcome(PurchaseOutcome outcome);
    // Later purchases end this way at once, without a sheet; nullopt restores the sheet.
    void SetAutomaticOutcome(std::optional<PurchaseOutcome> outcome);
    // Purchases kept in the key-value store, not yet consumed: (transaction id, product id).
    std::vector<std::pair<std::string, std::string>> PendingPurchases() const;
    StoreCatalogue& catalogue() { return catalogue_; }

private:
    struct Purchase {
        std::string transactionId;
        std::string productId;
    };

    void Deliver(const Purchase& p);
    void DeliverAllPending();
    void Fail(const std::string& productId, PurchaseFailureReason reason);
    void Resolve(PurchaseOutcome outcome);
    std::vector<Purchase> LoadPending() const;
    void SavePending(const std::vector<Purchase>& pending);
    void Consume(const std::string& transactionId);

    StoreCatalogue catalogue_;
    std::shared_ptr<ServiceOverlay> overlay_;
    StoreListener* listener_ = nullptr;                     // not owned; cleared by RemoveListener
    std::map<std::string, Product, std::less<>> products_;  // stable addresses for WithId
    std::vector<std::string> order_;                        // registration order
    bool initPending_ = false;
    bool ready_ = false;
    std::optional<std::string> inProgress_;
    std::optional<PurchaseOutcome> automatic_;
    // Main-thread work for the next frame: outcomes, deliveries.
    std::vector<std::function<void()>> queued_;
    // Delivered to the current listener and left pending by it: not delivered again until the
    // next Initialize or RestoreTransactions.
    std::set<std::string> deliveredToListener_;
    LifeToken life_;
};

}  // namespace tw
