#pragma once
#include "engine/services/Product.h"

namespace tw {

class StoreController;
class StoreExtensions;

// What the store tells the app, always on the main thread during a frame.
class StoreListener {
public:
    virtual ~StoreListener() = default;

    virtual void OnInitialized(StoreController& controller, StoreExtensions& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& e) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    // The store is being destroyed (the app replaced its services) while this still listens: the
    // controller and extensions handed over in OnInitialized go with it.
    virtual void OnStoreClosed() {}
};

}  // namespace tw
