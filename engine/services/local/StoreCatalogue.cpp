/*
 * Turns a JSON product list into the metadata a shop displays. Load reads the file and hands its
 * text to Parse, which either fills a whole catalogue or changes nothing. MetadataFor then looks
 * the product up with Find and lays the listed values over defaults, so a product without an entry
 * still gets a price and a title. Availability and failure settings are only stored here; they do
 * not affect the metadata.
 */
#include "engine/services/local/StoreCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/TextFile.h"

namespace tw {
namespace {

// PurchaseFailureReasonFromString searches just this list, so a catalogue naming a reason that is
// left out of it fails to parse.
constexpr PurchaseFailureReason kAllReasons[] = {
    PurchaseFailureReason::PurchasingUnavailable, PurchaseFailureReason::ExistingPurchasePending,
    PurchaseFailureReason::ProductUnavailable,    PurchaseFailureReason::SignatureInvalid,
    PurchaseFailureReason::UserCancelled,         PurchaseFailureReason::PaymentDeclined,
    PurchaseFailureReason::DuplicateTransaction,  PurchaseFailureReason::Unknown,
};

constexpr double kDefaultTiers[] = {0.99, 1.99, 4.99, 9.99, 19.99, 49.99, 99.99};

// Takes what follows the last dot: "com.example.gems1" gives "gems1". An id without a dot is its
// own title, and one ending in a dot gives an empty title.
std::string TitleFromId(const std::string& id) {
    const auto dot = id.rfind('.');
    return dot == std::string::npos ? id : id.substr(dot + 1);
}

}  // namespace

// Compares with the spelling ToString gives, case included, so names are written in one place
// only.
std::optional<PurchaseFailureReason> PurchaseFailureReasonFromString(const std::string& text) {
    for (auto r : kAllReasons)
        if (text == ToString(r)) return r;
    return std::nullopt;
}

std::string StoreCatalogue::FormatPrice(double amount, const std::string& currency) {
    char number[32];
    if (currency == "JPY" || currency == "KRW") {
        // Halves are rounded away from zero first: 2.5 gives 3, where "%.0f" alone would normally
        // print 2.
        std::snprintf(number, sizeof number, "%.0f", std::round(amount));
        return (currency == "JPY" ? "¥" : "₩") + std::string(number);
    }
    std::snprintf(number, sizeof number, "%.2f", amount);
    if (currency == "USD") return "$" + std::string(number);
    if (currency == "EUR") return "€" + std::string(number);
    if (currency == "GBP") return "£" + std::string(number);
    return std::string(number) + " " + currency;
}

const StoreCatalogue::Entry* StoreCatalogue::Find(const std::string& productId) const {
    auto it = products.find(productId);
    return it == products.end() ? nullptr : &it->second;
}

ProductMetadata StoreCatalogue::MetadataFor(const std::string& productId, int index) const {
    const Entry* e = Find(productId);
    ProductMetadata m;
    const int tiers = static_cast<int>(std::size(kDefaultTiers));
    // The index is clamped to the table: 2 gives 4.99, -1 gives 0.99, and 7 or more stays at
    // 99.99.
    m.localizedPrice = kDefaultTiers[std::min(std::max(index, 0), tiers - 1)];
    m.isoCurrencyCode = currency;
    m.localizedTitle = TitleFromId(productId);
    if (e) {
        if (e->price) m.localizedPrice = *e->price;
        if (e->currency) m.isoCurrencyCode = *e->currency;
        if (e->title) m.localizedTitle = *e->title;
        if (e->description) m.localizedDescription = *e->description;
    }
    // Done last, because it needs the final price and currency: an entry with price 2.49, currency
    // CHF and no priceText shows "2.49 CHF". A priceText is shown as written and does not change
    // the numeric price.
    m.localizedPriceString =
        e && e->priceText ? *e->priceText : FormatPrice(m.localizedPrice, m.isoCurrencyCode);
    return m;
}

bool StoreCatalogue::Parse(const std::string& text, StoreCatalogue& out, std::string& error) {
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object()) throw std::invalid_argument("the catalogue must be a JSON object");
        // Filled apart from out, so an error halfway through the products leaves the caller's
        // catalogue as it was.
        StoreCatalogue c;
        if (j.contains("available")) c.available = j.at("available").get<bool>();
        if (j.contains("currency")) c.currency = j.at("currency").get<std::string>();
        if (j.contains("products")) {
            const auto& products = j.at("products");
            if (!products.is_object())
                throw std::invalid_argument("\"products\" must be an object");
            for (auto it = products.begin(); it != products.end(); ++it) {
                const auto& p = it.value();
                if (!p.is_object()) throw std::invalid_argument(it.key() + " must be an object");
                Entry e;
                if (p.contains("title")) e.title = p.at("title").get<std::string>();
                if (p.contains("description"))
                    e.description = p.at("description").get<std::string>();
                if (p.contains("priceText")) e.priceText = p.at("priceText").get<std::string>();
                if (p.contains("currency")) e.currency = p.at("currency").get<std::string>();
                if (p.contains("price")) e.price = p.at("price").get<double>();
                if (p.contains("unavailable")) e.unavailable = p.at("unavailable").get<bool>();
                if (p.contains("failure")) {
                    const auto name = p.at("failure").get<std::string>();
                    e.failure = PurchaseFailureReasonFromString(name);
                    // One unknown name rejects the whole catalogue, not just this product.
                    if (!e.failure) throw std::invalid_argument("unknown failure " + name);
                }
                c.products[it.key()] = std::move(e);
            }
        }
        out = std::move(c);
        return true;
    } catch (const std::exception& e) {
        // Malformed JSON and values of the wrong type, such as a price written as a string, also
        // arrive here as exceptions.
        error = e.what();
        return false;
    }
}

StoreCatalogue StoreCatalogue::Load(const std::string& path) {
    StoreCatalogue c;
    if (path.empty()) return c;
    std::string text;
    if (!ReadTextFile(path, text)) {
        Log::Warning("Store catalogue " + path + " cannot be read; default prices are used");
        return c;
    }
    std::string error;
    // A failed Parse has not touched c, so the defaults are what is returned.
    if (!Parse(text, c, error))
        Log::Warning("Store catalogue " + path + " is not valid (" + error +
                     "); default prices are used");
    return c;
}

}  // namespace tw
