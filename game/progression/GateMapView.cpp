/*
 * Builds the node tree of the gate map and wires it to a GateManager, which scrolls it, and a
 * GateInfoTip, which answers taps, both on the same root object. The gates, lines and thresholds
 * are all children of that root, so the local positions the manager reads from one can be given to
 * another. Until LoadGate runs, each gate shows the number 1 and the lines are full.
 */
#include "game/progression/GateMapView.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/progression/GateInfoTip.h"

namespace GateMapView {

namespace {

tw::RectTransform& Rect(tw::GameObject& g) {
    return tw::UiFactory::RectOf(g);
}

GateManager::Gate MakeGate(tw::GameObject& path, const std::string& name, float x,
                           GateInfoTip& tip) {
    tw::GameObject& obj = tw::UiFactory::CreateNode(path, name);
    Rect(obj).Place({0.5f, 0.5f}, {240, 240}, {x, 0});
    tw::Image& ring =
        tw::UiFactory::CreatePanel(obj, "Ring", Palette::FromHex(Palette::kEnemyRing), 120);
    Rect(ring.gameObject()).Stretch();
    tw::Image& face =
        tw::UiFactory::CreatePanel(obj, "Face", Palette::FromHex(Palette::kNight), 108);
    // The inset turns the 240 box into a face of 216, leaving a 12 wide band of the ring visible
    // around it.
    Rect(face.gameObject()).Stretch(12, 12, 12, 12);
    tw::Image& icon = tw::UiFactory::CreateImage(obj, "Icon", tw::Color::White());
    icon.SetPreserveAspect(true);
    Rect(icon.gameObject()).Place({0.5f, 0.5f}, {120, 120}, {0, 22});
    // GateInfoTip finds this child by the name "Level"; under another name each tap would be
    // answered as for level 0.
    tw::Text& level = tw::UiFactory::CreateText(obj, "Level", "1", 46);
    Rect(level.gameObject()).Place({0.5f, 0.f}, {200, 56}, {0, 26});
    tw::Image& passed =
        tw::UiFactory::CreateImage(obj, "Passed", tw::Color::White(), GameIcons::XIcon());
    Rect(passed.gameObject()).Place({1.f, 1.f}, {90, 90}, {-20, -20});
    // The crown: a gold tab over the gate.
    tw::Image& crown =
        tw::UiFactory::CreatePanel(obj, "Crown", Palette::FromHex(Palette::kGold), 18);
    Rect(crown.gameObject()).Place({0.5f, 1.f}, {150, 50}, {0, 20});
    tw::Text& crownText = tw::UiFactory::CreateText(crown.gameObject(), "Text", "CROWN", 30,
                                                    Palette::FromHex(Palette::kInk));
    Rect(crownText.gameObject()).Stretch();
    // A tap on the gate says its level and enemy. The map shows the side gates small, so the
    // tap takes a clear square round the gate, still a finger wide there (it stays short of the
    // next gate).
    tw::Image& area = tw::UiFactory::CreateImage(obj, "TapArea", tw::Color::RGBA(0, 0, 0, 0));
    // A square of 320, which a side gate's 0.7 scale shrinks to 224. Half of each, 160 and 112,
    // adds up to 272, less than the 330 between gates, so neighbouring areas do not overlap.
    Rect(area.gameObject()).Place({0.5f, 0.5f}, {kGateSpacing - 10, kGateSpacing - 10});
    area.SetRaycastTarget(true);
    tw::Button& tap = area.gameObject().AddComponent<tw::Button>();
    // The tap area is fully transparent, so the face stands in as the button's visible graphic.
    tap.SetTargetGraphic(&face);
    // The listener holds references it checks at each tap, so a tap does nothing once the tip or
    // the gate is gone.
    tw::Ref<GateInfoTip> tipRef(tip);
    tw::Ref<tw::GameObject> gateRef(obj);
    tap.onClick.AddListener([tipRef, gateRef] {
        if (GateInfoTip* t = tipRef.Get())
            if (tw::GameObject* g = gateRef.Get()) t->ShowFor(*g);
    });
    // Filled by position, so the order must follow the fields of Gate: object, crown, passed mark,
    // icon, level text.
    return {obj, crown.gameObject(), passed.gameObject(), icon, level};
}

}  // namespace

GateManager& Build(tw::GameObject& parent, tw::Vec2 position) {
    tw::GameObject& path = tw::UiFactory::CreateNode(parent, "GateMap");
    // 920 wide: the outer gates are centred at 330 either side and reach 450 at full size, so all
    // three fit.
    Rect(path).Place({0.5f, 0.5f}, {kGateSpacing * 2 + 260, 300}, position);

    auto line = [&](const char* name, float x) -> tw::Image& {
        tw::Image& img = tw::UiFactory::CreateImage(path, name, Palette::FromHex(Palette::kGold));
        // GateManager empties and refills the lines through their fill amount, which needs this
        // fill mode.
        img.MakeHorizontalFill();
        img.SetFillAmount(1);
        // 110 long and centred 165 from the middle, so it spans 110 to 220 and its inner end tucks
        // 10 into the middle gate, whose edge is at 120.
        Rect(img.gameObject()).Place({0.5f, 0.5f}, {kGateSpacing - 220, 14}, {x, 0});
        return img;
    };
    tw::Image& left = line("LeftLine", -kGateSpacing / 2);
    tw::Image& right = line("RightLine", kGateSpacing / 2);

    GateManager& map = path.AddComponent<GateManager>();
    // Added before the gates because each gate's tap listener needs it.
    GateInfoTip& tip = path.AddComponent<GateInfoTip>();
    map.spriteHolder = SpritesHolder::Create();
    // Slot order: next (right), current (middle), previous (left).
    map.gates.push_back(MakeGate(path, "GateNext", kGateSpacing, tip));
    map.gates.push_back(MakeGate(path, "GateCurrent", 0, tip));
    map.gates.push_back(MakeGate(path, "GatePrevious", -kGateSpacing, tip));
    tw::GameObject& l = tw::UiFactory::CreateNode(path, "LeftThreshold");
    // One gate spacing beyond the side gate, at 660 from the middle, where a gate leaves or enters
    // the path.
    Rect(l).Place({0.5f, 0.5f}, {10, 10}, {-kGateSpacing * 2, 0});
    tw::GameObject& r = tw::UiFactory::CreateNode(path, "RightThreshold");
    Rect(r).Place({0.5f, 0.5f}, {10, 10}, {kGateSpacing * 2, 0});
    map.leftThreshold = l.transform();
    map.rightThreshold = r.transform();
    map.leftLine = left;
    map.rightLine = right;
    return map;
}

}  // namespace GateMapView
