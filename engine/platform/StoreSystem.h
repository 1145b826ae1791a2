#pragma once
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/platform/KeyValueStore.h"

namespace tw {

// Owns the player's key-value store for the running engine: commits at the end of every frame that
// changed something, flushes when the app is paused or closed, and empties the store's log after
// every scene change (a match ends with one), so the log stays small on a small disk.
class StoreSystem final : public EngineSystem {
public:
    explicit StoreSystem(std::string path)
        : store_(std::make_unique<KeyValueStore>(std::move(path))) {}
    KeyValueStore& store() { return *store_; }
    void EndFrame() override {
        store_->CommitFrame();
        if (!checkpointDue_) return;
        checkpointDue_ = false;
        store_->Checkpoint();
    }
    // Not after the app's first scene: the log then holds at most what the last run left, and
    // folding it in would wait for the disk before the first frame is out.
    void OnSceneLoaded(Scene&) override { checkpointDue_ = scenesLoaded_++ > 0; }
    void OnApplicationPause(bool paused) override {
        if (paused) store_->Flush();
    }

private:
    std::unique_ptr<KeyValueStore> store_;
    bool checkpointDue_ = false;
    int scenesLoaded_ = 0;
};

}  // namespace tw
