#pragma once
#include "engine/core/Component.h"

// Whether the developer keys are on when the command line does not ask for them (--dev).
#ifdef NDEBUG
inline constexpr bool kDeveloperKeysByDefault = false;
#else
inline constexpr bool kDeveloperKeysByDefault = true;
#endif

// Developer keys, to see the platform services in the running game: F5 rewarded video, F6
// interstitial, F7 buys the smallest gem pack. Only in development (debug builds, or --dev): a
// player's video would count as watched and F7 is a real purchase. F7 does nothing while a
// purchase callback waits, so it never takes the place of the shop's.
class DebugServiceKeys : public tw::Behaviour {
public:
    void Start() override;
    void Update() override;
};
