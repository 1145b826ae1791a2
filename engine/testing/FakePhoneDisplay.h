#pragma once
#include <memory>

#include "engine/render/DisplaySource.h"

namespace tw {

// The phone's side of the display seam for tests: the render system holds the source, the test
// keeps the handle and changes what the "window" reports, as turning the phone would.
class FakePhoneDisplay {
public:
    struct State {
        DisplayReport report;
        int reads = 0;
    };

    explicit FakePhoneDisplay(DisplayReport report = {})
        : state_(std::make_shared<State>(State{report, 0})) {}

    // A source over the shared state, for RenderSystem::SetDisplaySource.
    std::unique_ptr<DisplaySource> Source() const { return std::make_unique<Reader>(state_); }

    void Report(DisplayReport report) { state_->report = report; }
    void ReportInsets(ScreenInsets insets) { state_->report.insets = insets; }
    int reads() const { return state_->reads; }

private:
    class Reader final : public DisplaySource {
    public:
        explicit Reader(std::shared_ptr<State> state) : state_(std::move(state)) {}
        DisplayReport Read() override {
            ++state_->reads;
            return state_->report;
        }

    private:
        std::shared_ptr<State> state_;
    };
    std::shared_ptr<State> state_;
};

}  // namespace tw
