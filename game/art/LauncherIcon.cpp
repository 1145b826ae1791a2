#include "game/art/LauncherIcon.h"

#include "engine/render/IconPainter.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"

namespace LauncherIcon {

std::vector<uint32_t> Paint(int size) {
    using Palette::FromHex;
    const float s = static_cast<float>(size);
    tw::IconPainter p(size, size);
    p.Clear();
    // A launcher shows a square icon as it is: the corners are rounded here, with a pixel's
    // margin so the edge is smooth.
    const tw::Rect tile{s * 0.02f, s * 0.02f, s * 0.96f, s * 0.96f};
    p.FillRoundedRect(
        tile, s * 0.2f,
        tw::Paint::Linear({0, 0}, {0, s}, FromHex(Palette::kDusk), FromHex(Palette::kNight)));
    p.FillCircle({s * 0.5f, s * 0.5f}, s * 0.36f, FromHex(Palette::kHot, 0.35f));
    GameIcons::PaintTumblingRagdoll(p, size, Palette::kGold);
    p.StrokeRoundedRect(tile, s * 0.2f, s * 0.03f, FromHex(Palette::kGold));
    return p.ToRGBA();
}

}  // namespace LauncherIcon
