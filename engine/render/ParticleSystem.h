#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace tw {

struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant is a range
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
};

struct ParticleSettings {
    float duration = 1;  // one emission cycle, seconds
    bool looping = true;
    bool playOnAwake = true;
    MinMax startLifetime{1};
    MinMax startSpeed{3};
    MinMax startSize{0.25f};  // world units
    MinMax startRotation{0};  // degrees
    MinMax angularVelocity{0};
    Color startColor = Color::White();
    Color startColor2 = Color::White();  // each particle picks between the two
    float rateOverTime = 10;             // particles per second
    std::vector<ParticleBurst> bursts;
    float gravityModifier = 0;  // 1 = 9.81 units/s^2 downwards
    float drag = 0;             // fraction of speed lost per second
    // Emission shape: a disc of `shapeRadius` emitting within `shapeArc` degrees around
    // `shapeDirection` (0 = +x, 90 = up), turned with the object.
    float shapeRadius = 0;
    float shapeArc = 360;
    float shapeDirection = 90;
    // Colour and size over a particle's life: start and end values, lerped.
    Color colorOverLifeStart = Color::White();
    Color colorOverLifeEnd = Color::White().WithAlpha(0);
    float sizeOverLifeStart = 1, sizeOverLifeEnd = 1;
    int maxParticles = 1000;
    SpriteRef sprite;  // a soft disc when empty
};

// Emits and simulates particles in world space on scaled time (they freeze at time scale 0).
class ParticleSystem : public Drawable {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings s) : settings_(std::move(s)) {}

    ParticleSettings& settings() { return settings_; }
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Advances the simulation by dt seconds (Update does this with the frame's scaled time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void Draw(Renderer& renderer, const Affine& toScreen, float alpha) override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age, lifetime, size, rotation, spin;
        Color color;
    };
    ParticleSettings settings_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    std::vector<bool> burstDone_;
};

}  // namespace tw
