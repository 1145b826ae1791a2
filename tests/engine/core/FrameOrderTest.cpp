/*
 * Runs one frame and compares the order of its phases with a fixed list. An engine system and a
 * behaviour each push a word from their hooks into one shared vector, reached through g_order, and
 * a posted task and a routine add theirs. Everything is queued before the single Step, so each
 * word appears once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/testing/TestApp.h"

using namespace tw;

namespace {
std::vector<std::string>* g_order = nullptr;

struct PhaseSystem : EngineSystem {
    int pointersSeen = -1;
    void BeginFrame() override {
        g_order->push_back("begin");
        // Posted before input is processed, so AfterInput must already see it in the same frame.
        Input::PostPointer({1, PointerPhase::Down, {10, 20}});  // a backend's event of this frame
    }
    void AfterInput() override {
        g_order->push_back("input");
        pointersSeen = static_cast<int>(Input::PointerEvents().size());
    }
    void FixedStep(float) override { g_order->push_back("physics"); }
    void Render() override { g_order->push_back("render"); }
    void EndFrame() override { g_order->push_back("end"); }
};

struct PhaseBehaviour : Behaviour {
    void Start() override { g_order->push_back("start"); }
    void FixedUpdate() override { g_order->push_back("fixed"); }
    void Update() override { g_order->push_back("update"); }
    void LateUpdate() override { g_order->push_back("late"); }
    void OnDestroy() override { g_order->push_back("destroy"); }
    Routine Waits() {
        for (;;) {
            // Waiting first keeps StartRoutine, which runs up to the first suspension, from
            // logging anything before the frame.
            co_await NextFrame{};
            g_order->push_back("routine");
        }
    }
};
}  // namespace

TEST(FrameOrderTest, PhasesRunInTheDocumentedOrder) {
    std::vector<std::string> order;
    g_order = &order;
    {
        // The inner scope destroys the app while g_order still points at a live vector. A 0.02 s
        // frame yields exactly one fixed step.
        TestApp app(TestAppOptions{.frameTime = 0.02});
        auto& sys = app.engine().AddSystem(std::make_unique<PhaseSystem>());
        GameObject& g = GameObject::Create("g");
        auto& b = g.AddComponent<PhaseBehaviour>();
        b.StartRoutine(b.Waits());
        app.engine().mainThread().Post([&] { order.push_back("posted"); });
        // The marked object still goes through the whole frame; its OnDestroy comes after render
        // and before the systems' EndFrame.
        Destroy(g);
        app.Step();
        EXPECT_EQ(sys.pointersSeen, 1);
        EXPECT_EQ(order, (std::vector<std::string>{"begin", "input", "posted", "start", "fixed",
                                                   "physics", "update", "routine", "late", "render",
                                                   "destroy", "end"}));
    }
    g_order = nullptr;
}
