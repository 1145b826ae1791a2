/*
 * Drives a Box2D revolute joint from settings kept in degrees. Each setter stores its value and
 * pushes it into the running joint through ApplyLive, so no rebuild is needed and the zero angle
 * survives; CreateJoint reads the same fields when a joint is built.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsVectors.h"

namespace tw {

void HingeJoint2D::SetUseLimits(bool value) {
    useLimits_ = value;
    ApplyLive();
}
void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    limits_ = limits;
    ApplyLive();
}
void HingeJoint2D::SetUseMotor(bool value) {
    useMotor_ = value;
    ApplyLive();
}
void HingeJoint2D::SetMotor(JointMotor2D motor) {
    motor_ = motor;
    ApplyLive();
}

float HingeJoint2D::jointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(joint());
    return j ? j->GetJointAngle() * Mathf::Rad2Deg : 0.f;
}

void HingeJoint2D::ApplyLive() {
    auto* j = static_cast<b2RevoluteJoint*>(joint());
    // Without a built joint the fields just hold the setting until CreateJoint reads it.
    if (!j) return;
    j->EnableLimit(useLimits_);
    // Box2D asserts that min does not exceed max. Limits of -45 and 90 degrees arrive as about
    // -0.785 and 1.571 radians.
    j->SetLimits(limits_.min * Mathf::Deg2Rad, limits_.max * Mathf::Deg2Rad);
    j->EnableMotor(useMotor_);
    j->SetMotorSpeed(motor_.motorSpeed * Mathf::Deg2Rad);
    j->SetMaxMotorTorque(motor_.maxMotorTorque);
}

b2Joint* HingeJoint2D::CreateJoint(b2World& world, b2Body* a, b2Body* b, Vec2 localA, Vec2 localB) {
    b2RevoluteJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = ToB2(localA);
    def.localAnchorB = ToB2(localB);
    // The pose at build time becomes angle zero, from which the limits and jointAngle are
    // measured.
    def.referenceAngle = b->GetAngle() - a->GetAngle();
    def.collideConnected = enableCollision();
    def.enableLimit = useLimits_;
    def.lowerAngle = limits_.min * Mathf::Deg2Rad;
    def.upperAngle = limits_.max * Mathf::Deg2Rad;
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
    def.maxMotorTorque = motor_.maxMotorTorque;
    return world.CreateJoint(&def);
}

}  // namespace tw
