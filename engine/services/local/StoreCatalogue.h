#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/services/Product.h"

namespace tw {

// What the local store knows of its products, from a JSON file such as
//   {"currency": "USD",
//    "products": {"com.example.gems1": {"title": "Pouch of Gems", "price": 0.99},
//                 "com.example.gems2": {"priceText": "1,99 €", "price": 1.99,
//                                       "currency": "EUR"},
//                 "com.example.broken": {"failure": "PaymentDeclined"},
//                 "com.example.gone": {"unavailable": true}}}
// Products it does not list are sold at default prices ($0.99, $1.99, $4.99, $9.99, $19.99, ...
// by registration order). {"available": false} makes the whole store unavailable.
struct StoreCatalogue {
    struct Entry {
        std::optional<std::string> title, description, priceText, currency;
        std::optional<double> price;
        std::optional<PurchaseFailureReason> failure;  // confirming the purchase fails so
        bool unavailable = false;
    };

    bool available = true;
    std::string currency = "USD";
    std::map<std::string, Entry, std::less<>> products;

    // The metadata of a product registered as number `index` (0-based) of the app's list.
    ProductMetadata MetadataFor(const std::string& productId, int index) const;
    const Entry* Find(const std::string& productId) const;

    static bool Parse(const std::string& text, StoreCatalogue& out, std::string& error);
    // Defaults when path is empty; an unreadable or malformed file is reported and ignored.
    static StoreCatalogue Load(const std::string& path);
    // "$0.99", "€1.99", "£4.99", "¥120", else "2.49 CHF".
    static std::string FormatPrice(double amount, const std::string& currency);
};

std::optional<PurchaseFailureReason> PurchaseFailureReasonFromString(const std::string& text);

}  // namespace tw
