/*
 * Drives a three-gate level map built on a bare canvas and compares its texts, icons, crowns,
 * sizes and positions with what a given level should show. The gates are stored from right to
 * left: slot 2 holds the level before, slot 1 the loaded level and slot 0 the level after, so the
 * fixture's text and visibility helpers turn the order round. Loading is checked at once, while a
 * scroll needs app time to run before its result is read.
 */
#include "game/progression/GateManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestApp.h"
#include "engine/ui/UiFactory.h"
#include "game/data/DataGameManager.h"
#include "game/progression/GateMapView.h"

namespace {

struct GateFixture : ::testing::Test {
    tw::TestApp app;
    DataGameManager& data = DataGameManager::Instance();
    // Members are built in the order they are declared, so the canvas has to stay above the map
    // that is built on it.
    tw::GameObject& canvas = tw::UiFactory::CreateCanvas("Canvas");
    GateManager& map = GateMapView::Build(canvas);

    GateFixture() { app.Step(); }

    // Left to right as the player reads them: slots 2, 1, 0.
    std::vector<std::string> Texts() const {
        return {map.gates[2].level->text(), map.gates[1].level->text(), map.gates[0].level->text()};
    }
    // The pointer to member picks which object of a gate is looked at, so one helper serves both
    // the crowns and the X marks.
    std::vector<bool> Shown(tw::Ref<tw::GameObject> GateManager::Gate::*part) const {
        return {(map.gates[2].*part)->activeSelf(), (map.gates[1].*part)->activeSelf(),
                (map.gates[0].*part)->activeSelf()};
    }
    // In slot order, 0 first, unlike the two helpers above.
    std::vector<tw::Vec2> Positions() const {
        std::vector<tw::Vec2> p;
        for (const auto& g : map.gates)
            p.push_back(g.Obj->transform().localPosition());
        return p;
    }
};

TEST_F(GateFixture, LevelOneShowsAnEmptyGateOnTheLeft) {
    map.LoadGate(1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(map.gates[2].Icon->sprite(), map.spriteHolder.XIcon);
    EXPECT_NE(map.gates[1].Icon->sprite(), map.spriteHolder.XIcon);
    // Gate::XIcon is an object of the gate, not the sprite of the same name: level 0 wears the
    // sprite while this object stays hidden.
    EXPECT_EQ(Shown(&GateManager::Gate::XIcon), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(map.gates[1].Obj->transform().localScale(), (tw::Vec2{1, 1}));
    EXPECT_EQ(map.gates[0].Obj->transform().localScale(), (tw::Vec2{0.7f, 0.7f}));

    // A level past the last one is shown the same way.
    map.LoadGate(30);
    EXPECT_EQ(map.gates[0].level->text(), "31");
    EXPECT_EQ(map.gates[0].Icon->sprite(), map.spriteHolder.XIcon);
    EXPECT_EQ(Shown(&GateManager::Gate::XIcon), (std::vector<bool>{true, false, false}));
}

TEST_F(GateFixture, ScrollsForwardAndBackKeepingCrownsAndSlotPositions) {
    const std::vector<tw::Vec2> rest = Positions();
    struct Case {
        int loaded;
        bool next;
        std::vector<std::string> texts;
        std::vector<bool> crowns;  // level 5 is a crown level
    };
    for (const Case& c : {Case{4, true, {"4", "5", "6"}, {false, true, false}},
                          Case{6, false, {"4", "5", "6"}, {false, true, false}},
                          Case{5, true, {"5", "6", "7"}, {true, false, false}},
                          Case{5, false, {"3", "4", "5"}, {false, false, true}}}) {
        // All cases run on the same map, so a scroll also starts from the gate order the previous
        // one left. Loading 4 and going forward centres 5, giving 4, 5, 6 with the crown in the
        // middle.
        map.LoadGate(c.loaded);
        if (c.next)
            map.NextGate();
        else
            map.PreGate();
        app.RunFor(0.1);
        EXPECT_EQ(map.leftLine->fillAmount(), 0.f);
        app.RunFor(1.0);
        EXPECT_EQ(Texts(), c.texts) << c.loaded;
        EXPECT_EQ(Shown(&GateManager::Gate::Crown), c.crowns) << c.loaded;
        EXPECT_EQ(Shown(&GateManager::Gate::XIcon), (std::vector<bool>{true, false, false}));
        EXPECT_EQ(map.rightLine->fillAmount(), 1.f);
        // Every slot's gate is back on a slot position (the gates have changed places).
        const std::vector<tw::Vec2> now = Positions();
        // Compared slot by slot with the layout from before the first load, so the gates array
        // must be reordered along with the objects that moved.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(now[i].x, rest[i].x, 0.5f) << c.loaded << " slot " << i;
            EXPECT_NEAR(now[i].y, rest[i].y, 0.5f);
        }
        EXPECT_NEAR(map.gates[1].Obj->transform().localScale().x, 1.f, 0.01f);
        EXPECT_NEAR(map.gates[2].Obj->transform().localScale().x, 0.7f, 0.01f);
    }
}

TEST_F(GateFixture, LoadGateFollowsTheSavedLevel) {
    // Without an argument the level comes from the user data: 10 gives 9, 10, 11.
    data.UserData().CurrentGameLevel = 10;
    map.LoadGate();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"9", "10", "11"}));
    EXPECT_EQ(Shown(&GateManager::Gate::Crown), (std::vector<bool>{false, true, false}));
}

}  // namespace
