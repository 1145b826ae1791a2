#pragma once
#include "engine/services/Product.h"
#include "engine/services/StoreController.h"
#include "engine/services/StoreListener.h"

namespace tw {

// The platform's in-app store. Initialize registers the products and starts the store; the
// listener hears OnInitialized or OnInitializeFailed on a later frame, then every purchase the
// store still holds unconfirmed (from an earlier session, or one that finished while nobody
// listened).
//
// The store keeps a reference to the listener: call RemoveListener before it is destroyed. A
// store destroyed first tells its listener (OnStoreClosed). Purchases that finish with no
// listener are kept for the next one.
class InAppStore {
public:
    virtual ~InAppStore() = default;

    virtual void Initialize(const StoreConfiguration& configuration, StoreListener& listener) = 0;
    virtual void RemoveListener(StoreListener& listener) = 0;
};

}  // namespace tw
