// Box2D's trigonometry and exponential, as declared by portable-math.patch: the game's own
// functions, so that the physics steps to the same bits on every processor.
#include <box2d/b2_math.h>

#include "engine/core/PortableMath.h"

float b2PortableSin(float x) {
    return tw::Mathf::Sin(x);
}
float b2PortableCos(float x) {
    return tw::Mathf::Cos(x);
}
float b2PortableAtan2(float y, float x) {
    return tw::Mathf::Atan2(y, x);
}
float b2PortableExp(float x) {
    return tw::Mathf::Exp(x);
}
void b2PortableSinCos(float angle, float* s, float* c) {
    tw::Mathf::SinCos(angle, *s, *c);
}
