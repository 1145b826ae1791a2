#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/services/Product.h"

namespace tw {

// Access to a ready store's products and purchases. Product pointers stay valid while the store
// lives.
class StoreController {
public:
    virtual ~StoreController() = default;

    // Null for an id the store does not know.
    virtual const Product* WithId(std::string_view productId) const = 0;
    virtual std::vector<const Product*> All() const = 0;
    // Outcome through the listener: ProcessPurchase or OnPurchaseFailed, on a later frame.
    virtual void InitiatePurchase(const Product& product) = 0;
    virtual void InitiatePurchase(std::string_view productId) = 0;
    // Consumes the purchase delivered with this product's transactionId.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// Platform-specific extras kept beside the controller.
class StoreExtensions {
public:
    virtual ~StoreExtensions() = default;
    // Delivers again every purchase not yet confirmed; onDone(true) on the main thread.
    virtual void RestoreTransactions(std::function<void(bool)> onDone) = 0;
};

}  // namespace tw
