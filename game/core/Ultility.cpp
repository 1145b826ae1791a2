#include "game/core/Ultility.h"

tw::Vec2 Ultility::FitIconSize(tw::Vec2 size, tw::Vec2 thresholdSize) {
    if (size.x > thresholdSize.x) size = {thresholdSize.x, thresholdSize.x * size.y / size.x};
    if (size.y > thresholdSize.y) size = {thresholdSize.y * size.x / size.y, thresholdSize.y};
    return size;
}
