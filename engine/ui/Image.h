#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/Graphic.h"

namespace tw {

// A sprite (or a solid colour without one) drawn in the rectangle: stretched (simple), nine-sliced
// (corners kept, edges and centre stretched) or filled part-way (bars, countdown rings).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };

    Image() = default;
    explicit Image(Color c, SpriteRef sprite = nullptr, Type type = Type::Simple);

    const SpriteRef& sprite() const { return sprite_; }
    void SetSprite(SpriteRef s) { sprite_ = std::move(s); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool c) { fillClockwise_ = c; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a) { fillAmount_ = Mathf::Clamp01(a); }
    // Keeps the sprite's aspect ratio inside the rectangle (simple and filled).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { preserveAspect_ = p; }
    // Sliced borders are the sprite's border pixels times this (bigger: thicker corners).
    void SetPixelsPerUnitMultiplier(float m) { borderScale_ = m > 0 ? 1 / m : 1; }

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    // Convenience: a horizontal bar filling from the left, or a radial ring from the top.
    void MakeHorizontalFill(FillOrigin from = FillOrigin::Left);
    void MakeRadialFill(FillOrigin from = FillOrigin::Top, bool clockwise = true);

protected:
    void BuildMesh(UiMesh& mesh, const Rect& rect, Color color, float canvasScale) override;
    MeshSize MaxMeshSize() const override;

private:
    Rect AspectFit(Rect r) const;
    SpriteRef sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
    float borderScale_ = 1;
};

}  // namespace tw
