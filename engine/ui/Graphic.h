#pragma once
#include <vector>

#include "engine/core/Affine.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace tw {

class RectTransform;

// Triangles in an object's local space (y up), before they are mapped to the screen.
struct UiMesh {
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    const AtlasPage* page = nullptr;  // null: solid colour
    void Clear() {
        vertices.clear();
        indices.clear();
        page = nullptr;
    }
    // Quad from local corners and texture coordinates (u0,v0 = top-left).
    void AddQuad(Rect r, float u0, float v0, float u1, float v1, Color c);
};

// Something drawn on a canvas inside its rectangle. Drawing order is hierarchy order.
class Graphic : public Behaviour {
public:
    Graphic() : Behaviour(kTraitGraphic) {}
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Takes pointer rays (a raycast target); the top-most target under a pointer gets its events.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // A multiplier over the colour that buttons use for their state tint.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    RectTransform* rectTransform() const;
    // True when the screen point falls inside this graphic's rectangle.
    bool ContainsScreenPoint(Vec2 screen) const;

    // Draws with `toScreen` (local -> screen pixels); `alpha` is the groups' opacity and
    // `canvasScale` the canvas's pixels per UI unit.
    void DrawGraphic(Renderer& renderer, const Affine& toScreen, float alpha, float canvasScale);
    // Gives the mesh its room ahead (the most this graphic builds), so that its first draw, in
    // whatever frame it comes, allocates nothing.
    void ReserveMesh();

protected:
    // Fills `mesh` for the rectangle, with the final colour.
    virtual void BuildMesh(UiMesh& mesh, const Rect& rect, Color color, float canvasScale) = 0;
    // Graphics that draw more than one page (text) draw themselves.
    virtual bool DrawDirect(Renderer&, const Affine&, const Rect&, Color, float) { return false; }
    // The most vertices and indices BuildMesh makes for this graphic as it is set up now.
    struct MeshSize {
        int vertices = 0, indices = 0;
    };
    virtual MeshSize MaxMeshSize() const { return {4, 6}; }

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    UiMesh mesh_;
    std::vector<DrawVertex> screen_;
};

}  // namespace tw
