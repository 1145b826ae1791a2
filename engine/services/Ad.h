#pragma once
#include <string>

#include "engine/services/AdTypes.h"

namespace tw {

// One ad of one unit id, from its request until the handle is destroyed. Destroying the handle
// takes the ad off screen and silences its events: none runs after the destructor returns (it
// waits for a reward callback that is running on the worker thread, so do not destroy an ad from
// inside its own onRewardEarned).
class Ad {
public:
    virtual ~Ad() = default;

    virtual AdFormat format() const = 0;
    virtual const std::string& unitId() const = 0;
    // Loaded and not yet shown. A full-screen ad is shown once; request a new one afterwards.
    virtual bool IsLoaded() const = 0;
    // Full-screen ads: opens the ad when loaded, else does nothing. Banners: shows the strip
    // again after Hide (a banner is shown as soon as it loads unless it was hidden).
    virtual void Show() = 0;
    // Banners: takes the strip off screen. Full-screen ads ignore it.
    virtual void Hide() = 0;
};

}  // namespace tw
