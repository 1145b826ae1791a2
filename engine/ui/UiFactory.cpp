/*
 * Assembles UI objects from a RectTransform node plus components, the larger pieces built on the
 * smaller. CreateButton gets its background through CreatePanel, CreateImage and CreateNode, then
 * its label through CreateText. The functions keep no state and return references to what they
 * made, so callers go on to place it with RectOf.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tw {

GameObject& UiFactory::CreateCanvas(const std::string& name, int sortOrder, Vec2 reference,
                                    float match) {
    GameObject& g = GameObject::Create<RectTransform>(name);
    g.AddComponent<Canvas>(sortOrder);
    g.AddComponent<CanvasScaler>(reference, match);
    return g;
}

GameObject& UiFactory::CreateOverlay(const std::string& name, int sortOrder, Color dim) {
    GameObject& g = CreateCanvas(name, sortOrder);
    GameObject& dimmer = CreateNode(g, "Dimmer");
    RectOf(dimmer).Stretch();
    dimmer.AddComponent<Image>(dim);
    return g;
}

GameObject& UiFactory::CreateNode(GameObject& parent, const std::string& name) {
    return parent.CreateChild<RectTransform>(name);
}

RectTransform& UiFactory::RectOf(GameObject& g) {
    // The cast is unchecked, so `g` must have been made with a RectTransform, as CreateNode and
    // CreateCanvas do.
    return static_cast<RectTransform&>(g.transform());
}

Image& UiFactory::CreateImage(GameObject& parent, const std::string& name, Color color,
                              SpriteRef sprite) {
    GameObject& g = CreateNode(parent, name);
    // Worked out before the call because `sprite` is moved in the same argument list, where
    // evaluation order is not fixed. A null sprite gives Simple.
    bool sliced = sprite && !sprite->border().IsZero();
    return g.AddComponent<Image>(color, std::move(sprite),
                                 sliced ? Image::Type::Sliced : Image::Type::Simple);
}

Image& UiFactory::CreatePanel(GameObject& parent, const std::string& name, Color color,
                              float radius) {
    // Room for two corners plus 8 pixels between them: a radius of 24 gives a 56-pixel box.
    int size = static_cast<int>(radius * 2 + 8);
    return CreateImage(parent, name, color, Shapes::RoundedBox(size, size, radius));
}

Text& UiFactory::CreateText(GameObject& parent, const std::string& name, const std::string& text,
                            float fontSize, Color color, TextAnchor alignment) {
    GameObject& g = CreateNode(parent, name);
    Text& t = g.AddComponent<Text>(text, fontSize, color, alignment);
    t.SetBold(true);
    // The outline grows with the text above size 25 (size 40 gives 2.4); below that it stays at
    // 1.5.
    t.SetOutline(Color::RGBA(20, 12, 45, 230), std::max(1.5f, fontSize * 0.06f));
    return t;
}

Button& UiFactory::CreateButton(GameObject& parent, const std::string& name,
                                const std::string& label, Color color, Vec2 size) {
    // The default height of 110 gives a radius of 33; the cap of 40 applies from a height of about
    // 133.
    Image& img = CreatePanel(parent, name, color, std::min(size.y * 0.3f, 40.f));
    GameObject& g = img.gameObject();
    RectOf(g).SetSizeDelta(size);
    Text& t = CreateText(g, "Text", label, size.y * 0.38f);
    RectOf(t.gameObject()).Stretch(12, 6, 12, 6);
    Button& b = g.AddComponent<Button>();
    b.SetTargetGraphic(&img);
    b.SetPressScale(0.94f);
    return b;
}

}  // namespace tw
