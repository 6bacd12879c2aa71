/*
 * Simulates particles on the CPU and turns them into one textured batch of quads per draw. Play
 * and Emit fill the particle list, or SetParticles replaces it; Update ages, moves and removes
 * particles, then emits what the rate owes; Draw rebuilds the vertices from the list and hands
 * them to the device's geometry batch. Play, Emit and SetParticles go through _reserve, which
 * keeps the vertex and index buffers large enough for the list, and Draw writes into them without
 * checking.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/CameraView.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SdlColor.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

constexpr float M_MIN_PIXELS = 0.5f; // particles smaller than this on screen are skipped

float _pick(const ParticleSystem::Range& range)
{
    return LookRandom::Range(range.Min, range.Max);
}

} // namespace

// Sizes the geometry to the list's actual capacity, which may exceed the request, so the list
// cannot outgrow its quads without reallocating. It never shrinks anything.
void ParticleSystem::_reserve(std::size_t capacity)
{
    if (m_particles.capacity() < capacity)
        m_particles.reserve(capacity);
    const std::size_t quads = m_particles.capacity();
    if (m_indices.size() >= quads * 6)
        return;
    m_vertices.resize(quads * 4);
    m_indices.resize(quads * 6);
    for (std::size_t q = 0; q < quads; ++q)
    {
        const int v = static_cast<int>(q * 4);
        // Two triangles share the edge between corners 1 and 2; quad 1, for example, gets 4, 5, 6,
        // 6, 5, 7. The corner order must match the vertices written in Draw.
        const int pattern[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
        std::copy(pattern, pattern + 6, m_indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
}

void ParticleSystem::OnEnable()
{
    Drawable::OnEnable();
    if (PlayOnEnable)
        Play();
}

void ParticleSystem::OnDisable()
{
    Drawable::OnDisable();
    // A pooled effect switched off early must not come back with last time's sparks.
    Stop(true);
    // Stop leaves this flag set, so without the reset an interrupted run could fire its stop
    // action after the object is enabled again.
    m_finishPending = false;
}

// Particles still alive from an earlier run are kept and count towards MaxParticles.
void ParticleSystem::Play()
{
    _reserve(MaxParticles);
    m_playing = true;
    m_finishPending = true;
    m_playTime = 0.0f;
    m_emitDebt = 0.0f;
    Emit(Burst);
}

void ParticleSystem::Stop(bool clear)
{
    m_playing = false;
    if (clear)
        m_particles.clear();
}

void ParticleSystem::Emit(int count)
{
    if (count <= 0)
        return;
    _reserve(MaxParticles);
    const Transform& transform = GetTransform();
    // In local space particles start around zero unrotated, because Draw applies the object's
    // whole transform later; adding it here too would apply it twice.
    const glm::vec3 origin = WorldSpace ? transform.Position() : glm::vec3(0.0f);
    const glm::quat turn = WorldSpace ? transform.Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count && m_particles.size() < MaxParticles; ++i)
    {
        Particle particle;
        // With EmitAngle 90 and Spread 60, angles fall between 60 and 120 degrees.
        const float angle = glm::radians(EmitAngle + LookRandom::Range(-0.5f, 0.5f) * Spread);
        const glm::vec3 direction = turn * glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
        particle.Position = origin + turn * glm::vec3(LookRandom::InsideUnitCircle() * EmitRadius, 0.0f);
        particle.Velocity = direction * _pick(Speed);
        particle.Size = _pick(StartSize);
        particle.Color = StartColor;
        particle.Lifetime = std::max(_pick(Lifetime), 1e-3f); // an emitted particle always dies
        m_particles.push_back(particle);
    }
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles)
{
    m_particles.assign(particles.begin(), particles.end());
    // Runs after the assignment because that may have grown the list past the geometry;
    // MaxParticles does not limit this path.
    _reserve(m_particles.size());
}

void ParticleSystem::Update()
{
    const float dt = Time::DeltaTime();
    // Age and move; the dead are swapped out (order among particles does not matter).
    for (std::size_t i = 0; i < m_particles.size();)
    {
        Particle& particle = m_particles[i];
        particle.Age += dt;
        if (particle.Lifetime > 0.0f && particle.Age >= particle.Lifetime)
        {
            // The last particle takes this slot and has not been updated yet, so the index stays
            // put and the next pass handles it.
            particle = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        particle.Position += particle.Velocity * dt;
        ++i;
    }

    if (m_playing)
    {
        const float before = m_playTime;
        m_playTime += dt;
        // Counts only the part of the frame inside Duration: with Duration 1, a step from 0.9 to
        // 1.15 emits for 0.1 seconds.
        const float emitting = Looping ? dt : std::max(0.0f, std::min(m_playTime, Duration) - before);
        m_emitDebt += Rate * emitting;
        // Whole particles are emitted and the fraction carries over: at Rate 10 and 0.016 second
        // frames the debt reaches 1.12 on the seventh, giving one particle and leaving 0.12.
        // Particles that do not fit under MaxParticles are dropped, not owed.
        const int due = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(due);
        Emit(due);
        if (!Looping && m_playTime >= Duration)
            m_playing = false;
    }

    // Also reached after Stop, once the remaining particles are gone. A particle with no lifetime
    // keeps the system alive and holds the action back.
    if (m_finishPending && !IsAlive())
    {
        m_finishPending = false;
        if (StopAction == ParticleStopAction::DEACTIVATE)
            Object().SetActive(false);
    }
}

bool ParticleSystem::Draw(const CameraView& view, GraphicsDevice& device)
{
    if (m_particles.empty())
        return false;
    const float opacity = Opacity::Effective(Object());
    if (opacity <= 0.0f)
        return false;
    const glm::mat4 toWorld = WorldSpace ? glm::mat4(1.0f) : GetTransform().LocalToWorld();
    // Particles stay square, so only the x scale affects their size, even under uneven scaling.
    const float scale = WorldSpace ? 1.0f : std::abs(GetTransform().LossyScale().x);

    std::size_t quads = 0;
    float largest = 0.0f;
    for (const Particle& particle : m_particles)
    {
        const float life = particle.Lifetime > 0.0f ? particle.Age / particle.Lifetime : 0.0f;
        const float size = particle.Size * scale * SizeOverLife.Evaluate(life);
        const glm::vec2 world(toWorld * glm::vec4(particle.Position, 1.0f));
        const float half = size * 0.5f;
        if (!view.Overlaps(world - half, world + half))
            continue;
        const float pixels = size * view.PixelsPerUnit;
        if (pixels < M_MIN_PIXELS)
            continue;
        glm::vec4 color = particle.Color * ColorOverLife.Evaluate(life);
        color.a *= opacity;
        const SDL_Color bytes = ToSdlColor(color);
        // Tested after rounding to bytes: an alpha of 0.001 becomes 0 and would draw nothing.
        if (bytes.a == 0)
            continue;
        largest = std::max(largest, pixels);
        const glm::vec2 centre = view.WorldToScreen(world);
        const float h = pixels * 0.5f;
        // Visible quads are packed from the front, so skipped particles leave no gaps and the
        // first quads * 6 indices always fit them.
        SDL_Vertex* v = &m_vertices[quads * 4];
        v[0] = SDL_Vertex{SDL_FPoint{centre.x - h, centre.y - h}, bytes, SDL_FPoint{0.0f, 0.0f}};
        v[1] = SDL_Vertex{SDL_FPoint{centre.x + h, centre.y - h}, bytes, SDL_FPoint{1.0f, 0.0f}};
        v[2] = SDL_Vertex{SDL_FPoint{centre.x - h, centre.y + h}, bytes, SDL_FPoint{0.0f, 1.0f}};
        v[3] = SDL_Vertex{SDL_FPoint{centre.x + h, centre.y + h}, bytes, SDL_FPoint{1.0f, 1.0f}};
        ++quads;
    }
    if (quads == 0)
        return false;
    // One texture serves the whole system, requested at the largest visible size so that smaller
    // particles shrink it rather than enlarge it.
    SDL_Texture* texture = Art.empty() ? nullptr : device.ArtAtDrawnSize(Art, glm::vec2(largest));
    if (!Art.empty() && !texture)
        return false;
    // Each vertex carries its particle's colour (the batch ignores the texture's tint).
    device.Geometry().Add(texture, m_vertices.data(), static_cast<int>(quads * 4), m_indices.data(),
                          static_cast<int>(quads * 6));
    return true;
}

} // namespace engine
