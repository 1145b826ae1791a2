#pragma once
#include <map>
#include <string>
#include <string_view>

namespace tw {

// Who wants the game clock slowed or stopped, by key ("pause", "ad", a hit window, ...). The scale
// is what the strongest request asks for, the lowest one, so a pause beats any slow motion; with
// no request it is the base (1 unless a tool sets it). Ending a request removes only that one, so
// the first slow motion to finish cannot cancel another that still runs, or a pause.
class TimeScaleRequests {
public:
    void Request(std::string_view key, float scale);
    void End(std::string_view key);
    bool Has(std::string_view key) const;
    size_t count() const { return requests_.size(); }
    void SetBase(float scale);
    float base() const { return base_; }
    float Scale() const;

private:
    std::map<std::string, float, std::less<>> requests_;
    float base_ = 1;
};

}  // namespace tw
