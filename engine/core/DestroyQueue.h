#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ScratchBuffers.h"

namespace tw {

class Component;
class GameObject;
class Lifecycle;

// Objects and components marked by Destroy: freed at the end of the frame, or once their delay of
// scaled time has run out. A target reads as destroy-pending until then.
class DestroyQueue {
public:
    explicit DestroyQueue(Lifecycle& lifecycle);
    DestroyQueue(const DestroyQueue&) = delete;
    DestroyQueue& operator=(const DestroyQueue&) = delete;

    void Mark(Object& target, float delay);
    // Phase 9: the delayed ones that are due join the queue.
    void CountDown(float deltaTime);
    // Runs the queued destroys (and the ones their OnDestroy queues). Also run after a scene
    // unload, so it does not count time.
    void Process();

private:
    void DestroyNow(GameObject& g);
    void DestroyComponentNow(Component& c);

    struct Delayed {
        Ref<Object> target;
        double remaining;
    };
    Lifecycle& lifecycle_;
    std::vector<Ref<Object>> queue_;
    std::vector<Delayed> delayed_;
    ScratchBuffers<Ref<Object>> batches_;  // the queue while its destroys run
};

}  // namespace tw
