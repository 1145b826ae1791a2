#pragma once
#include <memory>
#include <vector>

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

    void Add(std::shared_ptr<TweenState> tween);
    // Scaled tweens by the scaled frame time, real-time ones by the real frame time.
    void Advance(float deltaTime, float unscaledDeltaTime);
    int Kill(const Object& target, bool complete);
    int activeCount() const;
    void Clear();

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace tw
