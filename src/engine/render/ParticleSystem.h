// Many small textured squares that move, age and fade: engine exhausts, explosions,
// sparkles, star fields. It emits by itself once playing (a burst, then a rate for a
// duration or looping), or takes a whole buffer of particles handed over at once (the
// star field places its stars itself). The buffer is sized once; a playing system
// allocates nothing per frame. All particles of a system join the frame's geometry batch.
#pragma once

#include "engine/render/Curve.h"
#include "engine/render/Drawable.h"

#include <SDL.h>

#include <glm/glm.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace engine
{

struct Particle
{
    glm::vec3 Position{0.0f}; // world units, in the system's space (see WorldSpace)
    glm::vec3 Velocity{0.0f}; // world units per second
    float Size = 0.1f;        // world units across, before SizeOverLife
    glm::vec4 Color{1.0f};    // RGBA 0..1, before ColorOverLife
    float Lifetime = 0.0f;    // seconds it lives; 0 or less: it stays until replaced or cleared
    float Age = 0.0f;         // seconds lived so far
};

enum class ParticleStopAction
{
    NONE,
    DEACTIVATE // switch the object off once emission is over and the last particle has died
};

class ParticleSystem : public Drawable
{
public:
    struct Range
    {
        float Min;
        float Max;
    };

    // Starts (or restarts) emitting: the burst at once, then Rate per second.
    void Play();
    // Stops emitting; live particles finish their lives unless cleared.
    void Stop(bool clear = false);
    // Emitting now.
    bool IsPlaying() const { return m_playing; }
    // Emitting, or with particles still alive.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    // Emits this many particles now (as many as fit under MaxParticles).
    void Emit(int count);

    // Replaces every live particle with these, whatever their number (this hand-over may
    // allocate when the buffer has never been this large; the same size again does not).
    void SetParticles(const std::vector<Particle>& particles);
    const std::vector<Particle>& GetParticles() const { return m_particles; }

    // Emission settings.
    std::size_t MaxParticles = 256; // emission stops adding at this many live particles
    bool PlayOnEnable = true;       // Play() each time the object is switched on
    bool Looping = false;           // emit until stopped, instead of for Duration
    float Duration = 1.0f;          // seconds of emission per Play when not looping
    float Rate = 10.0f;             // particles per second while emitting
    int Burst = 0;                  // particles emitted at once by Play()
    Range Lifetime{1.0f, 1.0f};     // seconds, random in the range
    Range Speed{1.0f, 1.0f};        // world units per second, random in the range
    Range StartSize{0.2f, 0.2f};    // world units across, random in the range
    glm::vec4 StartColor{1.0f};     // RGBA 0..1
    float EmitAngle = 90.0f;        // degrees in the object's frame: 0 along +x, 90 along +y
    float Spread = 360.0f;          // degrees around EmitAngle; 360 sprays all round
    float EmitRadius = 0.0f;        // world units: particles start anywhere within this circle
    FloatCurve SizeOverLife;        // size multiplier over each particle's life (0..1)
    ColorGradient ColorOverLife;    // colour multiplier over each particle's life (0..1)
    std::string Art;                // SVG under resources/art; empty: plain squares
    bool WorldSpace = true;         // emitted particles stay put; false: they move with the object
    ParticleStopAction StopAction = ParticleStopAction::NONE;

    void OnEnable() override;
    void OnDisable() override; // stops and clears
    void Update() override;
    bool Draw(const CameraView& view, GraphicsDevice& device) override;

private:
    void _reserve(std::size_t capacity);

    std::vector<Particle> m_particles;
    std::vector<SDL_Vertex> m_vertices; // four per particle
    std::vector<int> m_indices;         // six per particle, the same pattern for every frame
    bool m_playing = false;
    bool m_finishPending = false; // played, and the stop action has not fired yet
    float m_playTime = 0.0f;      // seconds since Play
    float m_emitDebt = 0.0f;      // fraction of a particle owed by the rate
};

} // namespace engine
