/*
 * Simulates particles on the CPU and draws each as a rotated quad. Play rewinds the cycle clock,
 * the fractional emission carry and the burst flags. Update feeds the frame's delta to Simulate,
 * which ages, moves and compacts the live particles before it emits for the time just covered, so
 * a new particle first moves on the following step. Draw turns each particle's age into a tint and
 * a size.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"

namespace tw {

namespace {
// Equal ends return at once without drawing from the shared generator, so widening a constant into
// a range shifts the random numbers that later callers get.
float Pick(const MinMax& r) {
    return r.min == r.max ? r.min : Random::Shared().Range(r.min, r.max);
}
}  // namespace

void ParticleSystem::Awake() {
    if (settings_.playOnAwake) Play();
}

namespace {
// The most particles the settings can have alive at once: a cycle's bursts and rate, times the
// cycles a particle can outlive, within maxParticles.
int PeakParticles(const ParticleSettings& s) {
    float perCycle = s.rateOverTime * s.duration;
    for (const ParticleBurst& b : s.bursts)
        perCycle += static_cast<float>(b.count);
    // A particle born late in one cycle can live on through the next ones. With the default
    // settings a cycle emits 10, a lifetime of 1 over a duration of 1 gives 2 cycles, and the peak
    // comes to 21.
    const float cycles =
        s.looping && s.duration > 0 ? std::ceil(s.startLifetime.max / s.duration) + 1 : 1;
    const float peak = std::ceil(perCycle * cycles) + 1;
    // Compared as floats first, so a huge rate is capped before the cast to int could overflow.
    return peak >= static_cast<float>(s.maxParticles) ? s.maxParticles : static_cast<int>(peak);
}
}  // namespace

void ParticleSystem::Play() {
    // Room for the peak before the first particle: effects played on every hit must not grow
    // their buffers in the middle of a fight.
    const int peak = PeakParticles(settings_);
    if (peak > 0 && particles_.capacity() < static_cast<size_t>(peak))
        particles_.reserve(static_cast<size_t>(peak));
    playing_ = true;
    time_ = 0;
    emitCarry_ = 0;
    burstDone_.assign(settings_.bursts.size(), false);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

// Works whether or not the system is playing. Particles beyond maxParticles are dropped, not
// queued.
void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    const Vec2 origin = t.position();
    const float turn = t.rotation();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings_.maxParticles;
         ++i) {
        Particle p;
        // The arc is centred on the direction: direction 90, no turn and an arc of 60 give angles
        // from 60 to 120 degrees.
        float ang = (settings_.shapeDirection + turn +
                     Random::Shared().Range(-0.5f, 0.5f) * settings_.shapeArc) *
                    Mathf::Deg2Rad;
        Vec2 dir{std::cos(ang), std::sin(ang)};
        // The square root spreads particles evenly over the disc's area: a random 0.25 lands at
        // half the radius, which encloses a quarter of the area. Without it they would crowd the
        // centre.
        float r = settings_.shapeRadius * std::sqrt(Random::Shared().Value());
        p.position = origin + dir * r;
        p.velocity = dir * Pick(settings_.startSpeed);
        p.age = 0;
        // The floor keeps the division by lifetime in Draw away from zero.
        p.lifetime = std::max(Pick(settings_.startLifetime), 1e-3f);
        p.size = Pick(settings_.startSize);
        p.rotation = Pick(settings_.startRotation);
        p.spin = Pick(settings_.angularVelocity);
        p.color =
            Color::Lerp(settings_.startColor, settings_.startColor2, Random::Shared().Value());
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what is alive.
    const float g = -9.81f * settings_.gravityModifier;
    // Clamped at zero so that a long step stops a particle instead of reversing it: drag 2 over
    // 0.6 s would otherwise give a factor of -0.2.
    const float keep = settings_.drag > 0 ? std::max(0.f, 1 - settings_.drag * dt) : 1.f;
    // Survivors slide down over the dead in place. The write index never passes the read index,
    // and the order, which is also the draw order, is kept.
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y += g * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        particles_[w++] = p;
    }
    particles_.resize(w);
    // Ageing comes before this test, so particles finish their lives after emission has stopped.
    if (!playing_) return;
    // Emit for this slice of the cycle.
    if (burstDone_.size() != settings_.bursts.size())
        burstDone_.resize(settings_.bursts.size(), false);
    float prev = time_;
    time_ += dt;
    for (size_t i = 0; i < settings_.bursts.size(); ++i)
        if (!burstDone_[i] && time_ >= settings_.bursts[i].time) {
            burstDone_[i] = true;
            Emit(settings_.bursts[i].count);
        }
    // Both ends are clamped to the duration: with duration 1, a step from 0.9 to 1.1 emits for 0.1
    // s only.
    float span = std::min(time_, settings_.duration) - std::min(prev, settings_.duration);
    emitCarry_ += settings_.rateOverTime * std::max(span, 0.f);
    // The fraction waits for later steps. At 10 per second and 60 frames a second each step adds
    // about 0.17, which would round down to nothing every time if it were not carried.
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= n;
    Emit(n);
    if (time_ >= settings_.duration) {
        if (settings_.looping) {
            // Subtracting keeps the overshoot, so a step that ends at 1.03 starts the next cycle
            // at 0.03 and the rhythm does not drift.
            time_ -= settings_.duration;
            burstDone_.assign(settings_.bursts.size(), false);
            // Bursts the overshoot has already reached, such as one at time 0, fire in this step,
            // and their flags stop the next step from firing them again.
            for (size_t i = 0; i < settings_.bursts.size(); ++i)
                if (time_ >= settings_.bursts[i].time) {
                    burstDone_[i] = true;
                    Emit(settings_.bursts[i].count);
                }
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Draw(Renderer& r, const Affine& toScreen, float alpha) {
    if (particles_.empty()) return;
    if (!settings_.sprite) settings_.sprite = Shapes::SoftCircle(64);
    const Sprite& s = *settings_.sprite;
    // Particles live in world space: undo this object's own pose.
    const Affine m = toScreen * Affine::World(transform()).Inverse();
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        float size =
            p.size * Mathf::Lerp(settings_.sizeOverLifeStart, settings_.sizeOverLifeEnd, t);
        Color life = Color::Lerp(settings_.colorOverLifeStart, settings_.colorOverLifeEnd, t);
        Color c{p.color.r * life.r, p.color.g * life.g, p.color.b * life.b,
                p.color.a * life.a * alpha};
        float h = size * 0.5f;
        float rad = p.rotation * Mathf::Deg2Rad;
        float cs = std::cos(rad) * h, sn = std::sin(rad) * h;
        // Half-axes of the turned quad. At rotation 0 and size 2 they are (1, 0) and (0, 1), so
        // the first corner is one unit left and one up, the top-left that AddQuad expects first.
        Vec2 ax{cs, sn}, ay{-sn, cs};
        DrawVertex q[4];
        const Vec2 corners[4] = {p.position - ax + ay, p.position + ax + ay, p.position + ax - ay,
                                 p.position - ax - ay};
        const Vec2 uvs[4] = {
            {s.u0(), s.v0()}, {s.u1(), s.v0()}, {s.u1(), s.v1()}, {s.u0(), s.v1()}};
        for (int i = 0; i < 4; ++i) {
            q[i].position = m.Apply(corners[i]);
            q[i].uv = uvs[i];
            SetVertexColor(q[i], c);
        }
        r.AddQuad(s.page(), q);
    }
}

}  // namespace tw
