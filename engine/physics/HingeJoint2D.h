#pragma once
#include "engine/physics/Joint2D.h"

namespace tw {

// Degrees, relative to the pose the two bodies had when the joint was built.
struct JointAngleLimits2D {
    float min = 0;
    float max = 0;
};

struct JointMotor2D {
    float motorSpeed = 0;  // degrees per second
    float maxMotorTorque = 10000;
};

// A pin between two bodies, with optional angle limits and motor.
class HingeJoint2D : public Joint2D {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool value);
    JointAngleLimits2D limits() const { return limits_; }
    void SetLimits(JointAngleLimits2D limits);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool value);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D motor);
    // This body's angle relative to the connected one, in degrees (0 when not built).
    float jointAngle() const;

protected:
    b2Joint* CreateJoint(b2World& world, b2Body* a, b2Body* b, Vec2 localA, Vec2 localB) override;

private:
    void ApplyLive();
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
    bool useMotor_ = false;
    JointMotor2D motor_;
};

}  // namespace tw
