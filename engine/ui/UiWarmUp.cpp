/*
 * Walks the graphics under a root, reserving mesh room for each and also laying out and
 * rasterising those that are labels.
 */
#include "engine/ui/UiWarmUp.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace tw {

void PrepareToDraw(GameObject& root, float canvasScale, std::string_view chars) {
    for (Graphic* g : root.GetComponentsInChildren<Graphic>(true)) {
        g->ReserveMesh();
        if (auto* text = dynamic_cast<Text*>(g)) text->Prepare(canvasScale, chars);
    }
}

}  // namespace tw
