#pragma once

// Which piece of a fighter a hit detector sits on. DownArm is the forearm with the hand (held
// weapons hang from it), DownLeg the shin with the foot.
enum class BodyType {
    Head = 0,
    Body = 1,
    UpArm = 2,
    DownArm = 3,
    UpLeg = 4,
    DownLeg = 5,
    Weapon = 6
};
