#include "game/services/IAPManager.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/Services.h"
#include "engine/services/StoreController.h"
#include "game/data/DataGameManager.h"

namespace {

constexpr std::array<const char*, 5> kGemProducts = {
    IAPManager::GEM_1, IAPManager::GEM_2, IAPManager::GEM_3, IAPManager::GEM_4, IAPManager::GEM_5};

}  // namespace

void IAPManager::Start() {
    if (!IsRegisteredInstance()) return;
    if (!m_StoreController) InitializePurchasing();
}

void IAPManager::OnDestroy() {
    // The store keeps a reference to its listener (store_ is cleared when the store closes).
    if (store_) store_->RemoveListener(*this);
    store_ = nullptr;
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
    DropCallback();
    underway_.clear();
}

void IAPManager::OnStoreClosed() {
    store_ = nullptr;
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
    // What the old store had under way ends with it; a purchase it completed is kept on the
    // device and delivered by the new one.
    underway_.clear();
    DropCallback();
    if (!IsTearingDown()) StartRoutine(InitializeNextFrame());
}

tw::Routine IAPManager::InitializeNextFrame() {
    // Not while the services are still being replaced.
    co_await tw::NextFrame{};
    InitializePurchasing();
}

void IAPManager::InitializePurchasing() {
    if (IsInitialized() || store_) return;
    tw::StoreConfiguration builder;
    for (const char* id : kGemProducts)
        builder.AddProduct(id, tw::ProductType::Consumable);
    store_ = &tw::Services::Get().store();
    store_->Initialize(builder, *this);
}

std::optional<std::string> IAPManager::GetPackageID(int id) {
    if (id < 1 || id > static_cast<int>(kGemProducts.size())) return std::nullopt;
    return std::string(kGemProducts[static_cast<size_t>(id - 1)]);
}

std::optional<int> IAPManager::GetPackageNumber(std::string_view productId) {
    for (size_t i = 0; i < kGemProducts.size(); ++i)
        if (productId == kGemProducts[i]) return static_cast<int>(i) + 1;
    return std::nullopt;
}

std::optional<std::string> IAPManager::GetPriceCountry(int packageID) const {
    const std::optional<std::string> productId = GetPackageID(packageID);
    if (!productId || !IsInitialized()) return std::nullopt;
    const tw::Product* product = m_StoreController->WithId(*productId);
    if (!product) return std::nullopt;
    return product->metadata.localizedPriceString;
}

void IAPManager::BuyProductID(std::string_view productId, BuyCallBack a_BuyCallBack) {
    Buy(productId, std::move(a_BuyCallBack), std::nullopt);
}

void IAPManager::BuyProductID(std::string_view productId, const tw::Object& owner,
                              BuyCallBack a_BuyCallBack) {
    Buy(productId, std::move(a_BuyCallBack), tw::Ref<tw::Object>(owner));
}

void IAPManager::Buy(std::string_view productId, BuyCallBack callback,
                     std::optional<tw::Ref<tw::Object>> owner) {
    buyComplete = std::move(callback);
    buyCompleteProductId_ = std::string(productId);
    buyCompleteOwner_ = owner;
    const tw::Product* product = IsInitialized() ? m_StoreController->WithId(productId) : nullptr;
    if (!product || !product->availableToPurchase) {
        DropCallback();  // nothing will ever complete it
        return;
    }
    underway_.push_back(product->definition.id);
    m_StoreController->InitiatePurchase(*product);
}

void IAPManager::DropCallback() {
    buyComplete = nullptr;
    buyCompleteProductId_.clear();
    buyCompleteOwner_.reset();
}

void IAPManager::DropCallbackWithoutPurchase() {
    if (!buyComplete) return;
    const bool underway =
        std::find(underway_.begin(), underway_.end(), buyCompleteProductId_) != underway_.end();
    if (!underway || !OwnerLives()) DropCallback();
}

void IAPManager::EndUnderway(const std::string& productId) {
    if (auto it = std::find(underway_.begin(), underway_.end(), productId); it != underway_.end())
        underway_.erase(it);
}

void IAPManager::OnInitialized(tw::StoreController& controller, tw::StoreExtensions& extensions) {
    m_StoreController = &controller;
    m_StoreExtensionProvider = &extensions;
}

void IAPManager::OnInitializeFailed(tw::InitializationFailureReason reason) {
    // The shop shows its packs without prices for this run.
    tw::Log::Info(std::string("IAP: the store is unavailable: ") + tw::ToString(reason));
}

tw::PurchaseProcessingResult IAPManager::ProcessPurchase(const tw::PurchaseEvent& args) {
    const tw::Product& product = args.purchasedProduct;
    const std::string& transactionId = product.transactionId;
    EndUnderway(product.definition.id);
    if (!OwnerLives()) DropCallback();  // its caller is gone: the pack is granted below
    if (!transactionId.empty() && WasGranted(transactionId)) {
        // Granted before the store heard it was complete (the app stopped in between).
        tw::Log::Info("IAP: purchase " + transactionId + " was granted already");
        DropCallbackWithoutPurchase();
        return tw::PurchaseProcessingResult::Complete;
    }
    // The waiting callback pays out its own pack only: another pack's purchase is granted by its
    // own product id.
    if (buyComplete && buyCompleteProductId_ == product.definition.id) {
        BuyCallBack callback = std::move(buyComplete);
        DropCallback();
        {
            // The gems the callback pays and the note of the grant: one commit.
            const tw::KeyValueStore::Transaction together(tw::PlayerPrefs::Store());
            callback();
            if (!product.transactionId.empty()) NoteGranted(product.transactionId);
        }
        // The callback may count the gems in over a few frames and save them only at the end:
        // the store keeps the purchase until then, so stopping the app meanwhile loses nothing.
        StartRoutine(ConfirmWhenSaved(product));
        return tw::PurchaseProcessingResult::Pending;
    }
    const tw::PurchaseProcessingResult result = GrantPack(product);
    DropCallbackWithoutPurchase();
    return result;
}

void IAPManager::OnPurchaseFailed(const tw::Product& product, tw::PurchaseFailureReason reason) {
    tw::Log::Info("IAP: purchase of " + product.definition.id + " failed: " + tw::ToString(reason));
    EndUnderway(product.definition.id);
    if (product.definition.id.empty()) {
        DropCallback();
        return;
    }
    // A failure of another product leaves the callback of a purchase still under way; one whose
    // purchase was refused or has ended goes.
    DropCallbackWithoutPurchase();
}

tw::PurchaseProcessingResult IAPManager::GrantPack(const tw::Product& product) {
    const std::string& productId = product.definition.id;
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data || !data->loadFinished()) {
        // Kept with the store until the record to pay into and the shop table naming the pack
        // are both there.
        waitingForRecord_.push_back(product);
        if (waitingForRecord_.size() == 1) StartRoutine(GrantWhenRecordLoaded());
        return tw::PurchaseProcessingResult::Pending;
    }
    const std::optional<int> pack = GetPackageNumber(productId);
    const std::optional<ShopDataSave> row =
        pack ? data->GetShopDataWithID(*pack) : std::optional<ShopDataSave>{};
    if (!row) {
        tw::Log::Error("IAP: no gem pack for " + productId + "; the purchase stays with the store");
        return tw::PurchaseProcessingResult::Pending;
    }
    // The gems and the note of the grant reach the store in one commit.
    data->wallet().Commit({.gem = row->gem, .counted = false, .apply = [&product] {
                               if (!product.transactionId.empty())
                                   NoteGranted(product.transactionId);
                           }});
    // The gems and the note of the grant reach the disk together, before the store is told.
    tw::PlayerPrefs::Save();
    tw::Log::Info("IAP: " + std::to_string(row->gem) + " gems granted for " + productId + " (" +
                  product.transactionId + ")");
    return tw::PurchaseProcessingResult::Complete;
}

tw::Routine IAPManager::GrantWhenRecordLoaded() {
    co_await tw::WaitUntil{[] {
        DataGameManager* data = DataGameManager::InstanceIfExists();
        return data && data->loadFinished();
    }};
    std::vector<tw::Product> waiting = std::move(waitingForRecord_);
    waitingForRecord_.clear();
    for (const tw::Product& product : waiting) {
        if (GrantPack(product) != tw::PurchaseProcessingResult::Complete) continue;
        if (m_StoreController) m_StoreController->ConfirmPendingPurchase(product);
    }
}

tw::Routine IAPManager::ConfirmWhenSaved(tw::Product product) {
    // Started after the callback's counting, so in the frame that count saves this resumes after
    // it: the gems and the note of the grant reach the disk in the same commit. Until then the
    // store delivers the purchase again at the next start, unnoted, and GrantPack pays it.
    co_await tw::WaitUntil{[] {
        DataGameManager* data = DataGameManager::InstanceIfExists();
        return !data || !data->wallet().counting();
    }};
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (data && data->hasUserData()) data->SaveUserData();
    if (!product.transactionId.empty()) NoteGranted(product.transactionId);
    tw::PlayerPrefs::Save();
    if (m_StoreController) m_StoreController->ConfirmPendingPurchase(product);
}

std::vector<std::string> IAPManager::GrantedPurchases() {
    std::vector<std::string> ids;
    std::istringstream in(tw::PlayerPrefs::GetString(KEY_GRANTED_PURCHASES));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) ids.push_back(line);
    return ids;
}

bool IAPManager::WasGranted(const std::string& transactionId) {
    const std::vector<std::string> ids = GrantedPurchases();
    return std::find(ids.begin(), ids.end(), transactionId) != ids.end();
}

void IAPManager::NoteGranted(const std::string& transactionId) {
    std::vector<std::string> ids = GrantedPurchases();
    if (std::find(ids.begin(), ids.end(), transactionId) != ids.end()) return;
    ids.push_back(transactionId);
    const size_t drop = ids.size() > kGrantedPurchasesKept ? ids.size() - kGrantedPurchasesKept : 0;
    std::string text;
    for (size_t i = drop; i < ids.size(); ++i)
        text += ids[i] + "\n";
    tw::PlayerPrefs::SetString(KEY_GRANTED_PURCHASES, text);
}
