#include "engine/ui/UiEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace tw;

// A call walks the listeners there were when it began: one removed meanwhile still hears this
// call, one added meanwhile hears only the next.
TEST(UiEventTest, ListenersChangedWhileFiringCountFromTheNextCall) {
    UiEvent<int> event;
    std::string heard;
    int second = 0;
    bool changed = false;
    event.AddListener([&](int v) {
        heard += "a" + std::to_string(v);
        if (changed) return;
        changed = true;
        event.RemoveListener(second);
        event.AddListener([&](int w) { heard += "c" + std::to_string(w); });
    });
    second = event.AddListener([&](int v) { heard += "b" + std::to_string(v); });
    event.Invoke(1);
    EXPECT_EQ(heard, "a1b1");
    heard.clear();
    event.Invoke(2);
    EXPECT_EQ(heard, "a2c2");
}

// A listener may fire the same event again: the inner call runs every listener, and the outer
// one then goes on with its own list, call after call.
TEST(UiEventTest, AListenerMayFireTheSameEventAgain) {
    UiEvent<> event;
    std::string heard;
    bool inner = false;
    event.AddListener([&] {
        if (inner) {
            heard += "A'";
            return;
        }
        heard += "A";
        inner = true;
        event.Invoke();
        inner = false;
    });
    event.AddListener([&] { heard += inner ? "B'" : "B"; });
    event.Invoke();
    EXPECT_EQ(heard, "AA'B'B");
    heard.clear();
    event.Invoke();  // and again, just the same
    EXPECT_EQ(heard, "AA'B'B");
}

// A listener that throws leaves the event as it was: the next call runs every listener again.
TEST(UiEventTest, AThrowingListenerLeavesTheEventUsable) {
    UiEvent<> event;
    int calls = 0;
    bool fail = true;
    event.AddListener([&] {
        ++calls;
        if (fail) throw std::runtime_error("listener failed");
    });
    event.AddListener([&] { ++calls; });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, 1);
    fail = false;
    event.Invoke();
    EXPECT_EQ(calls, 3);
}
