#pragma once
#include "engine/core/Component.h"

// Developer keys on desktop builds, to see the platform services in the running game:
// F5 rewarded video, F6 interstitial, F7 buys the smallest gem pack.
class DebugServiceKeys : public tw::Behaviour {
public:
    void Update() override;
};
