/*
 * Poses a GameObject and its children from keyframe tracks, and builds such clips from JSON. Apply
 * finds each track's target, takes the track's sampled value and writes it to the transform,
 * opacity or active flag. FromJson turns text into records, checks them with _fault, then goes
 * through the same AddTrack, Key and AddEvent calls as clips made in code. Keys and events stay
 * sorted by time throughout, because the searches here and the Animator's event loop rely on it.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Opacity.h"
#include "engine/records/Record.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

namespace engine
{
namespace
{
// Both curves give 0 at u = 0 and 1 at u = 1, so a segment meets its keys whatever the ease. In
// between, OUT_BACK may exceed 1: at u = 0.5, v is -0.5 and the result is 1 - 0.338 + 0.425, about
// 1.088.
float _ease(Ease ease, float u)
{
    switch (ease)
    {
    case Ease::LINEAR: return u;
    case Ease::OUT_BACK:
    {
        // The classic back-out curve: with this constant it peaks about 10% past the key.
        constexpr float overshoot = 1.70158f;
        const float v = u - 1.0f;
        return 1.0f + (overshoot + 1.0f) * v * v * v + overshoot * v * v;
    }
    }
    return u;
}
} // namespace

AnimationTrack& AnimationTrack::Key(float time, glm::vec3 value)
{
    assert(std::isfinite(time) && time >= 0.0f && "a key's time is seconds from the clip's start");
    // Equal times are allowed and make a jump: with keys A and B both at 1 in the middle of a
    // track, Sample blends towards A before 1 and starts from B at 1.
    assert((m_keys.empty() || time >= m_keys.back().Time) && "keys must be added in time order");
    m_keys.push_back({time, value});
    return *this;
}

glm::vec3 AnimationTrack::Sample(float time) const
{
    // Apply skips tracks without keys, so this zero doesn't reach a target from there.
    if (m_keys.empty())
        return glm::vec3(0.0f);
    // These two end cases also guard the search below: past them, the key found is neither the
    // first nor beyond the last, so both it and the one before it exist.
    if (time <= m_keys.front().Time)
        return m_keys.front().Value;
    if (time >= m_keys.back().Time)
        return m_keys.back().Value;
    // The first key after time; the one before it starts the segment.
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.Time; });
    const Keyframe& from = *(next - 1);
    // Returns before any blending; a flag going from 0 to 1 would otherwise switch on partway
    // through the segment, where the blend reaches 0.5.
    if (m_property == AnimatedProperty::ACTIVE)
        return from.Value;
    // The divisor is above 0, since from.Time <= time < next->Time. Keys at 0.2 and 0.6 sampled at
    // 0.3 give u = 0.1 / 0.4 = 0.25.
    const float u = (time - from.Time) / (next->Time - from.Time);
    return glm::mix(from.Value, next->Value, _ease(m_ease, u));
}

AnimationClip::AnimationClip(float length, bool loop) : m_length(length), m_loop(loop)
{
    assert(std::isfinite(length) && length >= 0.0f && "a clip's length is seconds, >= 0");
    assert((!loop || length > 0.0f) && "a looping clip needs a length");
}

AnimationTrack& AnimationClip::AddTrack(std::string path, AnimatedProperty property, Ease ease)
{
    return m_tracks.emplace_back(std::move(path), property, ease);
}

void AnimationClip::AddEvent(float time, std::string operation)
{
    assert(time >= 0.0f && time <= m_length && "an event lies within its clip");
    // upper_bound lands after events of the same time, which keeps them in the order added.
    const auto at = std::upper_bound(m_events.begin(), m_events.end(), time,
                                     [](float t, const AnimationEvent& event) { return t < event.Time; });
    m_events.insert(at, AnimationEvent{time, std::move(operation)});
}

bool AnimationClip::Apply(GameObject& root, float time, std::string_view* missingPath) const
{
    time = std::clamp(time, 0.0f, m_length);
    bool allFound = true;
    for (const AnimationTrack& track : m_tracks)
    {
        if (track.Keys().empty())
            continue;
        // The path is looked up again on every call, so nothing here holds a pointer to a child
        // that may since have been destroyed.
        GameObject* target = track.Path().empty() ? &root : root.FindChild(track.Path());
        if (!target || target->IsDestroyed())
        {
            // Only the first missing path is reported. It is a view into the track's own string,
            // so it must not outlive the clip.
            if (allFound && missingPath)
                *missingPath = track.Path();
            allFound = false;
            continue;
        }
        const glm::vec3 value = track.Sample(time);
        Transform& transform = target->GetTransform();
        switch (track.Property())
        {
        case AnimatedProperty::POSITION: transform.SetLocalPosition(value); break;
        case AnimatedProperty::SCALE: transform.SetLocalScale(value); break;
        case AnimatedProperty::ROTATION:
            transform.SetLocalRotation(glm::angleAxis(glm::radians(value.x), glm::vec3(0.0f, 0.0f, 1.0f)));
            break;
        case AnimatedProperty::ALPHA:
        {
            // An Opacity added here stays on the target, and later calls find and reuse it.
            Opacity* opacity = target->GetComponent<Opacity>();
            if (!opacity)
                opacity = &target->AddComponent<Opacity>();
            opacity->Value = value.x;
            break;
        }
        case AnimatedProperty::ACTIVE: target->SetActive(value.x >= 0.5f); break;
        }
    }
    return allFound;
}

// ---------------------------------------------------------------------------------------
// Reading from JSON: the text is read into plain records first, then checked as a whole,
// so that a clip is taken entirely or not at all.

namespace
{
// Value takes a list of any length because the count needed depends on the track's property, which
// a key doesn't know; _fault compares the two.
struct KeyRecord
{
    float Time = 0.0f;
    std::vector<float> Value;

    static constexpr auto Fields()
    {
        return std::tuple{Field{"time", &KeyRecord::Time}, Field{"value", &KeyRecord::Value}};
    }
};

// Property and ease stay as text so that _fault can quote a wrong name in its message. A track
// without a property keeps the empty string, which _property refuses.
struct TrackRecord
{
    std::string Path;
    std::string Property;
    std::string EaseName = "linear";
    std::vector<KeyRecord> Keys;

    static constexpr auto Fields()
    {
        return std::tuple{Field{"path", &TrackRecord::Path}, Field{"property", &TrackRecord::Property},
                          Field{"ease", &TrackRecord::EaseName}, Field{"keys", &TrackRecord::Keys}};
    }
};

struct EventRecord
{
    float Time = 0.0f;
    std::string Operation;

    static constexpr auto Fields()
    {
        return std::tuple{Field{"time", &EventRecord::Time}, Field{"operation", &EventRecord::Operation}};
    }
};

struct ClipRecord
{
    float Length = 0.0f;
    bool Loop = false;
    std::vector<TrackRecord> Tracks;
    std::vector<EventRecord> Events;

    static constexpr auto Fields()
    {
        return std::tuple{Field{"length", &ClipRecord::Length}, Field{"loop", &ClipRecord::Loop},
                          Field{"tracks", &ClipRecord::Tracks}, Field{"events", &ClipRecord::Events}};
    }
};

// Names match exactly, including case; anything else gives nullopt, which _fault turns into a
// message. A new property needs a name here, a case in Apply and its value count in _fault.
std::optional<AnimatedProperty> _property(std::string_view name)
{
    if (name == "position")
        return AnimatedProperty::POSITION;
    if (name == "scale")
        return AnimatedProperty::SCALE;
    if (name == "rotation")
        return AnimatedProperty::ROTATION;
    if (name == "alpha")
        return AnimatedProperty::ALPHA;
    if (name == "active")
        return AnimatedProperty::ACTIVE;
    return std::nullopt;
}

std::optional<Ease> _easeNamed(std::string_view name)
{
    if (name == "linear")
        return Ease::LINEAR;
    if (name == "outBack")
        return Ease::OUT_BACK;
    return std::nullopt;
}

// The first fault of a clip record as "where: what", or empty when it is a valid clip.
std::string _fault(const ClipRecord& clip)
{
    // The checks mirror the asserts in the constructor, Key and AddEvent, so bad data ends in a
    // warning instead of a failed assert.
    if (clip.Length < 0.0f)
        return "length: must not be negative";
    if (clip.Loop && clip.Length <= 0.0f)
        return "length: a looping clip needs a length above 0";
    for (std::size_t t = 0; t < clip.Tracks.size(); ++t)
    {
        const TrackRecord& track = clip.Tracks[t];
        const std::string where = "tracks[" + std::to_string(t) + "]";
        const std::optional<AnimatedProperty> property = _property(track.Property);
        if (!property)
            return where + ".property: '" + track.Property +
                   "' is not position, scale, rotation, alpha or active";
        if (!_easeNamed(track.EaseName))
            return where + ".ease: '" + track.EaseName + "' is not linear or outBack";
        if (track.Keys.empty())
            return where + ".keys: a track needs at least one key";
        // Position and scale need three numbers and the rest one, so a rotation written as [0, 0,
        // 90] is refused while [90] passes.
        const std::size_t size =
            (*property == AnimatedProperty::POSITION || *property == AnimatedProperty::SCALE) ? 3 : 1;
        for (std::size_t k = 0; k < track.Keys.size(); ++k)
        {
            const KeyRecord& key = track.Keys[k];
            const std::string at = where + ".keys[" + std::to_string(k) + "]";
            if (key.Value.size() != size)
                return at + ".value: " + track.Property + " takes " + std::to_string(size) + " number(s)";
            // The first key is only compared with 0, as it has none before it. Equal times pass,
            // as they do in Key.
            if (key.Time < 0.0f || (k > 0 && key.Time < track.Keys[k - 1].Time))
                return at + ".time: keys must be at 0 or later, in time order";
        }
    }
    for (std::size_t e = 0; e < clip.Events.size(); ++e)
    {
        const EventRecord& event = clip.Events[e];
        const std::string where = "events[" + std::to_string(e) + "]";
        // Events may be listed in any order, unlike keys, because AddEvent sorts them in.
        if (event.Time < 0.0f || event.Time > clip.Length)
            return where + ".time: an event lies between 0 and the clip's length";
        if (event.Operation.empty())
            return where + ".operation: names no operation";
    }
    return {};
}
} // namespace

bool AnimationClip::FromJson(std::string_view text, AnimationClip& out, std::string_view context)
{
    ClipRecord record;
    int refused = 0;
    if (!ReadRecord(text, record, context, &refused))
        return false;
    // ReadRecord can succeed and still have refused members, so the count is checked separately;
    // otherwise a clip could be taken with defaults in place of what the text said.
    if (refused > 0)
    {
        Log::Warning("[AnimationClip] " + std::string(context) + ": " + std::to_string(refused) +
                     " member(s) refused; the clip is not read");
        return false;
    }
    if (const std::string fault = _fault(record); !fault.empty())
    {
        Log::Warning("[AnimationClip] " + std::string(context) + ": " + fault + "; the clip is not read");
        return false;
    }

    // Built in a local and moved to out at the very end, so the failing returns above leave out as
    // it was.
    AnimationClip clip(record.Length, record.Loop);
    for (const TrackRecord& trackRecord : record.Tracks)
    {
        // Both lookups hold a value here, since _fault has turned away unknown names. The
        // reference is used only until the next AddTrack, which may move the tracks.
        AnimationTrack& track = clip.AddTrack(trackRecord.Path, *_property(trackRecord.Property),
                                              *_easeNamed(trackRecord.EaseName));
        // After _fault a key has three numbers or one; a single number goes into x, the component
        // Apply reads for rotation, alpha and active.
        for (const KeyRecord& key : trackRecord.Keys)
            track.Key(key.Time, key.Value.size() == 3 ? glm::vec3(key.Value[0], key.Value[1], key.Value[2])
                                                      : glm::vec3(key.Value[0], 0.0f, 0.0f));
    }
    for (const EventRecord& event : record.Events)
        clip.AddEvent(event.Time, event.Operation);
    out = std::move(clip);
    return true;
}

} // namespace engine
