/*
 * Is LinearLayoutGroup with its constructor flag set to true, nothing more.
 */
#pragma once
#include "engine/ui/HorizontalLayoutGroup.h"

namespace tw {

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace tw
