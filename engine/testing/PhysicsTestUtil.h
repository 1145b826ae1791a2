#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestApp.h"

namespace tw::testing {

// One fixed step per frame, so "after one frame" means "after one step".
inline TestAppOptions OneStepPerFrame() {
    TestAppOptions o;
    o.frameTime = 0.02;
    return o;
}

// A box object: dynamic by default, static when `type` says so (then without a Rigidbody2D).
inline GameObject& MakeBox(const std::string& name, Vec2 position, Vec2 size,
                           RigidbodyType2D type = RigidbodyType2D::Dynamic,
                           Transform* parent = nullptr) {
    GameObject& g = GameObject::Create(name, parent);
    g.transform().SetPosition(position);
    if (type != RigidbodyType2D::Static) g.AddComponent<Rigidbody2D>().SetBodyType(type);
    g.AddComponent<BoxCollider2D>(size);
    return g;
}

inline GameObject& MakeBall(const std::string& name, Vec2 position, float radius,
                            Transform* parent = nullptr) {
    GameObject& g = GameObject::Create(name, parent);
    g.transform().SetPosition(position);
    g.AddComponent<Rigidbody2D>();
    g.AddComponent<CircleCollider2D>(radius);
    return g;
}

// Records every contact its object receives, with the frame and whether it came inside a step.
class ContactRecorder : public Behaviour {
public:
    struct Entry {
        std::string other;
        Collision2D collision;
        bool trigger = false;
    };
    std::vector<Entry> entries;
    std::function<void(const Collision2D&)> onCollision;

    void OnCollisionEnter2D(const Collision2D& c) override {
        entries.push_back({c.gameObject ? c.gameObject->name() : std::string(), c, false});
        if (onCollision) onCollision(c);
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        entries.push_back({other.gameObject().name(), {}, true});
    }
    int CountWith(const std::string& name) const {
        int n = 0;
        for (auto& e : entries)
            if (e.other == name) ++n;
        return n;
    }
};

}  // namespace tw::testing
