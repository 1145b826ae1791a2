#pragma once
#include <memory>
#include <vector>

#include "engine/core/ScratchBuffers.h"

namespace tw {

class Object;
struct TweenState;

// The running tweens in creation order; phase 6 advances them.
class TweenList {
public:
    TweenList();
    ~TweenList();
    TweenList(const TweenList&) = delete;
    TweenList& operator=(const TweenList&) = delete;

    // A state for a new tween: one a finished tween left behind when nothing holds it any
    // more, or a new one when none is free.
    std::shared_ptr<TweenState> Acquire();
    void Add(std::shared_ptr<TweenState> tween);
    // Scaled tweens by the scaled frame time, real-time ones by the real frame time.
    void Advance(float deltaTime, float unscaledDeltaTime);
    int Kill(const Object& target, bool complete);
    int activeCount() const;
    void Clear();

private:
    // Ended tweens leave the list; the states no handle holds are kept for the next ones.
    void Recycle(std::shared_ptr<TweenState>& tween);

    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<std::shared_ptr<TweenState>> free_;
    // Stable copies for Kill: a completion callback may start or kill tweens.
    ScratchBuffers<std::shared_ptr<TweenState>> killScratch_;
};

}  // namespace tw
