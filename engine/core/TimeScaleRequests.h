#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Who wants the game clock slowed or stopped, by key ("pause", "ad", a hit window, ...). The scale
// is what the strongest request asks for, the lowest one, so a pause beats any slow motion; with
// no request it is the base (1 unless a tool sets it). Ending a request removes only that one, so
// the first slow motion to finish cannot cancel another that still runs, or a pause.
class TimeScaleRequests {
public:
    // Makes the first slots ahead, with room for keys of a few dozen characters.
    TimeScaleRequests();
    void Request(std::string_view key, float scale);
    void End(std::string_view key);
    bool Has(std::string_view key) const;
    size_t count() const { return active_; }
    void SetBase(float scale);
    float base() const { return base_; }
    float Scale() const;

private:
    // Every hit opens and closes a request: an ended one keeps its slot (and its key's storage)
    // for the next, so a fight's slow motions allocate nothing once the slots exist.
    struct Slot {
        std::string key;
        float scale = 1;
        bool active = false;
    };
    Slot* Find(std::string_view key);
    const Slot* Find(std::string_view key) const;

    std::vector<Slot> slots_;
    size_t active_ = 0;
    float base_ = 1;
};

}  // namespace tw
