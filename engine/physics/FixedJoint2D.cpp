/*
 * Builds a Box2D weld from the stored settings. Both setters only queue a rebuild through
 * MarkDirty, so a new value reaches the simulation when CreateJoint next runs.
 */
#include "engine/physics/FixedJoint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsVectors.h"

namespace tw {

void FixedJoint2D::SetFrequency(float hz) {
    frequency_ = hz;
    MarkDirty();
}
void FixedJoint2D::SetDampingRatio(float ratio) {
    dampingRatio_ = ratio;
    MarkDirty();
}

b2Joint* FixedJoint2D::CreateJoint(b2World& world, b2Body* a, b2Body* b, Vec2 localA, Vec2 localB) {
    b2WeldJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = ToB2(localA);
    def.localAnchorB = ToB2(localB);
    // The present angle difference becomes the rest angle, so the weld does not twist the bodies.
    def.referenceAngle = b->GetAngle() - a->GetAngle();
    def.collideConnected = enableCollision();
    // Otherwise stiffness keeps its default of zero, which Box2D solves as a rigid angle.
    if (frequency_ > 0)
        b2AngularStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, a, b);
    return world.CreateJoint(&def);
}

}  // namespace tw
