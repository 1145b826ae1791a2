#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tw {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

// What the store tells about a product, formatted for the player's country.
struct ProductMetadata {
    std::string localizedPriceString;  // currency and amount, e.g. "$0.99"
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    double localizedPrice = 0;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    // Set on the copy handed to ProcessPurchase: the purchase being delivered.
    std::string transactionId;
};

// The products an app registers when it starts the store.
struct StoreConfiguration {
    std::vector<ProductDefinition> products;
    StoreConfiguration& AddProduct(std::string id, ProductType type) {
        products.push_back({std::move(id), type});
        return *this;
    }
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// Complete: the app has granted the purchase and the store consumes it. Pending: the app will
// call StoreController::ConfirmPendingPurchase once it has; until then the store keeps it and
// delivers it again at the next start.
enum class PurchaseProcessingResult { Complete, Pending };

struct PurchaseEvent {
    Product purchasedProduct;
};

const char* ToString(PurchaseFailureReason reason);
const char* ToString(InitializationFailureReason reason);

}  // namespace tw
