/*
 * Plays out purchases against a local catalogue and keeps each paid one in PlayerPrefs until the
 * app confirms it. Initialize only notes the listener and products; the next BeginFrame reports
 * the result, and until that succeeds purchases are refused. InitiatePurchase marks one product as
 * in progress, and the sheet, a direct choice or the automatic outcome leads to Resolve. Results
 * are queued and run by BeginFrame, so the listener is not called from inside the call that caused
 * them. Deliver hands a purchase over, and Consume removes its record.
 */
#include "engine/services/local/LocalInAppStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/local/ServiceOverlay.h"

namespace tw {

LocalInAppStore::LocalInAppStore(StoreCatalogue catalogue, std::shared_ptr<ServiceOverlay> overlay)
    : catalogue_(std::move(catalogue)), overlay_(std::move(overlay)) {}

LocalInAppStore::~LocalInAppStore() {
    // The overlay is shared, so a sheet left open would outlast the purchase it belongs to.
    if (inProgress_ && overlay_) overlay_->HidePurchaseSheet();
    // Replaced while the app still listens: what it was handed in OnInitialized goes with this.
    if (StoreListener* listener = std::exchange(listener_, nullptr)) listener->OnStoreClosed();
}

// The listener is kept as a plain pointer: it must stay alive until RemoveListener or the end of
// this store.
void LocalInAppStore::Initialize(const StoreConfiguration& configuration, StoreListener& listener) {
    listener_ = &listener;
    for (const auto& def : configuration.products) {
        // The first definition of an id wins. The index counts distinct ids, including unavailable
        // ones: a, b, a, c gives c index 2.
        if (std::find(order_.begin(), order_.end(), def.id) != order_.end()) continue;
        const int index = static_cast<int>(order_.size());
        order_.push_back(def.id);
        const StoreCatalogue::Entry* entry = catalogue_.Find(def.id);
        if (entry && entry->unavailable) continue;  // the store does not know it
        Product p;
        p.definition = def;
        p.metadata = catalogue_.MetadataFor(def.id, index);
        p.availableToPurchase = true;
        products_[def.id] = std::move(p);
    }
    initPending_ = true;
    // Lets the listener receive pending purchases again, even those handed over before this call.
    deliveredToListener_.clear();
}

void LocalInAppStore::RemoveListener(StoreListener& listener) {
    // Only the current listener can detach itself; a call for one already replaced changes
    // nothing.
    if (listener_ == &listener) listener_ = nullptr;
}

// Null for an id that was not configured and for one the catalogue marks unavailable.
const Product* LocalInAppStore::WithId(std::string_view productId) const {
    auto it = products_.find(productId);
    return it == products_.end() ? nullptr : &it->second;
}

// Follows the configured order and skips ids that have no product.
std::vector<const Product*> LocalInAppStore::All() const {
    std::vector<const Product*> out;
    for (const auto& id : order_)
        if (const Product* p = WithId(id)) out.push_back(p);
    return out;
}

void LocalInAppStore::InitiatePurchase(const Product& product) {
    InitiatePurchase(product.definition.id);
}

// Each refusal below goes through Fail, so the listener hears of it from BeginFrame and not before
// this returns.
void LocalInAppStore::InitiatePurchase(std::string_view productIdView) {
    const std::string productId(productIdView);
    if (!ready_) {
        Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    const Product* product = WithId(productId);
    if (!product || !product->availableToPurchase) {
        Fail(productId, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    if (inProgress_) {
        // The sheet is modal on a phone: a second purchase cannot start while it is open, and the
        // app hears so, as from the phone's store.
        Log::Warning("Store: the purchase of " + *inProgress_ + " is in progress; " + productId +
                     " is not started");
        Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    // Must be set before Resolve, which reads the id from here.
    inProgress_ = productId;
    Log::Info("Store: purchase of " + productId + " started");
    if (automatic_) {
        Resolve(*automatic_);
        return;
    }
    // With neither an automatic outcome nor an overlay, the purchase stays in progress until
    // ChooseOutcome is called.
    if (overlay_) {
        ServiceOverlay::PurchaseSheet sheet;
        sheet.title = product->metadata.localizedTitle;
        sheet.description = product->metadata.localizedDescription;
        sheet.price = product->metadata.localizedPriceString;
        // The overlay is shared and may outlive this store.
        sheet.onConfirm = life_.Guard([this] { ChooseOutcome(PurchaseOutcome::Success); });
        sheet.onCancel = life_.Guard([this] { ChooseOutcome(PurchaseOutcome::Cancel); });
        overlay_->ShowPurchaseSheet(std::move(sheet));
    }
}

void LocalInAppStore::ChooseOutcome(PurchaseOutcome outcome) {
    // A choice made when nothing is in progress is ignored, since Resolve needs an id to read.
    if (inProgress_) Resolve(outcome);
}

void LocalInAppStore::SetAutomaticOutcome(std::optional<PurchaseOutcome> outcome) {
    automatic_ = outcome;
}

std::optional<std::string> LocalInAppStore::purchaseInProgress() const {
    return inProgress_;
}

// Requires a purchase in progress. The id is copied before the reset, which lets the next purchase
// start without waiting for this result to be delivered.
void LocalInAppStore::Resolve(PurchaseOutcome outcome) {
    const std::string productId = *inProgress_;
    inProgress_.reset();
    if (overlay_) overlay_->HidePurchaseSheet();
    const StoreCatalogue::Entry* entry = catalogue_.Find(productId);
    std::optional<PurchaseFailureReason> failure;
    if (entry && entry->failure) failure = entry->failure;
    // This id fails as declined whatever reason the catalogue gives.
    if (productId == kFailingProductId) failure = PurchaseFailureReason::PaymentDeclined;
    // Cancel overrides a configured failure, Failure uses the configured reason or else
    // PaymentDeclined, and Success still fails below when a reason is configured.
    switch (outcome) {
        case PurchaseOutcome::Cancel:
            Fail(productId, PurchaseFailureReason::UserCancelled);
            return;
        case PurchaseOutcome::Failure:
            Fail(productId, failure.value_or(PurchaseFailureReason::PaymentDeclined));
            return;
        case PurchaseOutcome::Success:
            break;
    }
    if (failure) {
        Fail(productId, *failure);
        return;
    }
    // The counter is kept in PlayerPrefs so that numbering goes on from the stored value: 4 gives
    // LOCAL-5. Ids must stay distinct because Consume matches on them alone.
    const int number = PlayerPrefs::GetInt(kTransactionKey) + 1;
    PlayerPrefs::SetInt(kTransactionKey, number);
    Purchase p{"LOCAL-" + std::to_string(number), productId};
    auto pending = LoadPending();
    pending.push_back(p);
    SavePending(pending);
    // Paid for: on disk now, not at the end of the frame, so a crash cannot lose it.
    PlayerPrefs::Save();
    Log::Info("Store: purchase of " + productId + " completed (" + p.transactionId + ")");
    // Queued after the record is stored, so if Deliver finds no listener the purchase is still
    // there for DeliverAllPending.
    queued_.push_back([this, p] { Deliver(p); });
}

void LocalInAppStore::Fail(const std::string& productId, PurchaseFailureReason reason) {
    Log::Info("Store: purchase of " + productId + " failed: " + ToString(reason));
    queued_.push_back([this, productId, reason] {
        // Checked when the task runs, because the listener may have been removed since it was
        // queued.
        if (!listener_) return;
        // An unknown product still gets a report, carrying just its id.
        Product product;
        if (const Product* known = WithId(productId))
            product = *known;
        else
            product.definition.id = productId;
        listener_->OnPurchaseFailed(product, reason);
    });
}

void LocalInAppStore::Deliver(const Purchase& p) {
    const Product* known = WithId(p.productId);
    // Returning here loses nothing: the purchase stays in the stored list for a later delivery.
    if (!listener_ || !ready_ || !known) {
        Log::Info("Store: purchase of " + p.productId + " (" + p.transactionId +
                  ") is kept until the app confirms it");
        return;
    }
    // A purchase the listener left pending is not handed over again until Initialize or
    // RestoreTransactions clears the set.
    if (!deliveredToListener_.insert(p.transactionId).second) return;
    PurchaseEvent e{*known};
    // The id goes on the event's own product, which lets ConfirmPendingPurchase pick out this
    // exact purchase later.
    e.purchasedProduct.transactionId = p.transactionId;
    if (listener_->ProcessPurchase(e) == PurchaseProcessingResult::Complete)
        Consume(p.transactionId);
}

void LocalInAppStore::DeliverAllPending() {
    // Walks a loaded copy, so Consume can rewrite the stored list during the loop.
    for (const auto& p : LoadPending())
        Deliver(p);
}

void LocalInAppStore::ConfirmPendingPurchase(const Product& product) {
    std::string transactionId = product.transactionId;
    // A product obtained from WithId carries no transaction id, so the oldest pending purchase of
    // it is taken: with LOCAL-3 and LOCAL-5 stored, LOCAL-3 is consumed.
    if (transactionId.empty()) {
        for (const auto& p : LoadPending())
            if (p.productId == product.definition.id) {
                transactionId = p.transactionId;
                break;
            }
    }
    if (transactionId.empty()) return;
    Consume(transactionId);
}

void LocalInAppStore::Consume(const std::string& transactionId) {
    auto pending = LoadPending();
    const auto before = pending.size();
    std::erase_if(pending, [&](const Purchase& p) { return p.transactionId == transactionId; });
    deliveredToListener_.erase(transactionId);
    // An id that is not stored, such as one confirmed twice, leaves PlayerPrefs untouched.
    if (pending.size() == before) return;
    SavePending(pending);
    Log::Info("Store: purchase " + transactionId + " consumed");
}

void LocalInAppStore::RestoreTransactions(std::function<void(bool)> onDone) {
    queued_.push_back([this, onDone = std::move(onDone)] {
        // Forgetting what was handed over makes the still unconfirmed purchases go to the listener
        // again. onDone follows those deliveries and gets true even when nothing was pending.
        deliveredToListener_.clear();
        DeliverAllPending();
        if (onDone) onDone(true);
    });
}

// Initialization is reported before queued results. Without a listener it stays pending for a
// later frame.
void LocalInAppStore::BeginFrame() {
    if (initPending_ && listener_) {
        // Cleared before the callbacks, so an Initialize made from one of them is handled next
        // frame.
        initPending_ = false;
        if (!catalogue_.available) {
            Log::Info("Store: unavailable");
            listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
        } else if (products_.empty()) {
            listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        } else {
            // Set before OnInitialized so the listener can start a purchase from inside it, and
            // because Deliver holds purchases back until this is true.
            ready_ = true;
            listener_->OnInitialized(*this, *this);
            DeliverAllPending();
        }
    }
    // The queue is moved out first, since a task may add to it, for example when a listener
    // retries from OnPurchaseFailed. Such additions run next frame and cannot disturb this loop.
    auto work = std::move(queued_);
    queued_.clear();
    for (auto& w : work)
        w();
}

std::vector<LocalInAppStore::Purchase> LocalInAppStore::LoadPending() const {
    std::vector<Purchase> out;
    const std::string text = PlayerPrefs::GetString(kPendingKey);
    if (text.empty()) return out;
    // With exceptions turned off, malformed text gives a discarded value, which fails the array
    // check below. Within a valid array, entries without both string fields are skipped.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array()) {
        Log::Error("Store: the pending purchases kept under " + std::string(kPendingKey) +
                   " cannot be read");
        return out;
    }
    for (const auto& e : j)
        if (e.is_object() && e.contains("transactionId") && e.contains("productId") &&
            e["transactionId"].is_string() && e["productId"].is_string())
            out.push_back(
                {e["transactionId"].get<std::string>(), e["productId"].get<std::string>()});
    return out;
}

void LocalInAppStore::SavePending(const std::vector<Purchase>& pending) {
    // An unreadable record is set aside rather than overwritten: it may hold paid purchases.
    const std::string old = PlayerPrefs::GetString(kPendingKey);
    if (!old.empty() && !nlohmann::json::parse(old, nullptr, false).is_array())
        PlayerPrefs::SetString(std::string(kPendingKey) + ".unreadable", old);
    // An empty list removes the key instead of storing "[]".
    if (pending.empty()) {
        PlayerPrefs::DeleteKey(kPendingKey);
        return;
    }
    auto j = nlohmann::json::array();
    // LoadPending looks for these same two key names, so they must change together.
    for (const auto& p : pending)
        j.push_back({{"transactionId", p.transactionId}, {"productId", p.productId}});
    PlayerPrefs::SetString(kPendingKey, j.dump());
}

// Read from PlayerPrefs on each call, so it includes purchases already handed over but not yet
// confirmed.
std::vector<std::pair<std::string, std::string>> LocalInAppStore::PendingPurchases() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& p : LoadPending())
        out.emplace_back(p.transactionId, p.productId);
    return out;
}

}  // namespace tw
