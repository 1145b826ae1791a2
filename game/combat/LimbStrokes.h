#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "game/combat/LimbLayout.h"

// The part of the stick figure drawn on one limb of the ragdoll: round-ended strokes of one
// width in the limb's own frame (world units from the limb's centre, y up, standing pose). The
// strokes run through the limb's hinges, so neighbouring limbs meet in round joints at any angle;
// the head is a disc instead.
struct LimbStrokes {
    struct Segment {
        tw::Vec2 a, b;
    };
    std::vector<Segment> segments;  // empty for the head
    float width = 0;                // of the fill, without the outline
    float headRadius = 0;           // above 0: the limb is the head's disc

    // The strokes of `limb`, one of FighterDefinition::kLimbs, on a fighter of `scale`.
    static LimbStrokes Of(const LimbLayout& limb, float scale);
    // Half the size of the smallest canvas centred on the limb that holds the strokes grown by
    // `grow` on every side.
    tw::Vec2 Extent(float grow) const;
};
