// A clip of keyframed properties on an object and its children (a panel popping in, a
// label fading out), with timed events that call the object's named operations. A clip
// is shared data: it never changes while it plays; an Animator plays it on one object.
//
// Made in code:
//
//     AnimationClip hide(0.3f, false);
//     hide.AddTrack("Panel", AnimatedProperty::SCALE).Key(0.0f, glm::vec3(1)).Key(0.3f, glm::vec3(0));
//     hide.AddTrack("", AnimatedProperty::ALPHA).Key(0.0f, 1.0f).Key(0.3f, 0.0f);
//     hide.AddEvent(0.3f, "IsHidden");
//
// or read from JSON (FromJson) in this shape; only a track's "property" and "keys" are
// required (length 0, no loop, linear ease, the object itself and no events otherwise):
//
//     { "length": 0.3, "loop": false,
//       "tracks": [ { "path": "Panel", "property": "scale", "ease": "linear",
//                     "keys": [ { "time": 0, "value": [1, 1, 1] }, { "time": 0.3, "value": [0, 0, 1] } ] },
//                   { "path": "", "property": "alpha", "keys": [ { "time": 0, "value": [1] } ] } ],
//       "events": [ { "time": 0.3, "operation": "IsHidden" } ] }
//
// "property" is one of position, scale (three numbers each), rotation (degrees about z),
// alpha, active (one number each; active is on at 0.5 and above); "ease" is linear (the
// default) or outBack.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class GameObject;

enum class AnimatedProperty
{
    POSITION, // local position, world units
    SCALE,    // local scale
    ROTATION, // local rotation about z, degrees anticlockwise
    ALPHA,    // the target's Opacity (added when it has none), 0..1
    ACTIVE    // the target's own active flag; steps, never blends
};

// How a track moves between two keys.
enum class Ease
{
    LINEAR,
    OUT_BACK // decelerates into the later key, overshooting it by about 10% first: pop-ins
};

struct Keyframe
{
    float Time;      // seconds from the clip's start
    glm::vec3 Value; // position and scale use all three; the others use x
};

class AnimationTrack
{
public:
    AnimationTrack(std::string path, AnimatedProperty property, Ease ease)
        : m_path(std::move(path)), m_property(property), m_ease(ease)
    {
    }

    // Appends a key; keys go in time order (a key before the last one is a programmer
    // error). Returns the track for chaining.
    AnimationTrack& Key(float time, glm::vec3 value);
    AnimationTrack& Key(float time, float value) { return Key(time, glm::vec3(value, 0.0f, 0.0f)); }

    // The target relative to the animated object: "" for itself, "Panel/Title" for a
    // descendant (GameObject::FindChild).
    const std::string& Path() const { return m_path; }
    AnimatedProperty Property() const { return m_property; }
    Ease GetEase() const { return m_ease; }
    const std::vector<Keyframe>& Keys() const { return m_keys; }

    // The value at time: the first key's before it, the last key's after it, eased
    // between two keys (ACTIVE steps: the value of the last key at or before time).
    glm::vec3 Sample(float time) const;

private:
    std::string m_path;
    AnimatedProperty m_property;
    Ease m_ease;
    std::vector<Keyframe> m_keys;
};

struct AnimationEvent
{
    float Time;            // seconds from the clip's start, 0..Length
    std::string Operation; // invoked with GameObject::Invoke on the animated object
};

class AnimationClip
{
public:
    AnimationClip() = default;
    // length in seconds (>= 0; > 0 when looping).
    AnimationClip(float length, bool loop);

    float Length() const { return m_length; }
    bool Loops() const { return m_loop; }

    // Adds a track. The reference stays valid until the next AddTrack.
    AnimationTrack& AddTrack(std::string path, AnimatedProperty property, Ease ease = Ease::LINEAR);
    // Adds an event at time (0..Length) calling the named operation; events at the same
    // time fire in the order added.
    void AddEvent(float time, std::string operation);

    const std::vector<AnimationTrack>& Tracks() const { return m_tracks; }
    // In time order.
    const std::vector<AnimationEvent>& Events() const { return m_events; }

    // Poses root and its descendants as at time (seconds, clamped to 0..Length). Returns
    // false when some track's target is missing, naming the first in missingPath when
    // given; the other tracks are applied.
    bool Apply(GameObject& root, float time, std::string_view* missingPath = nullptr) const;

    // Reads a clip from JSON in the shape above. False, with one warning naming context
    // and the fault, and out untouched, when the text is not such a clip.
    static bool FromJson(std::string_view text, AnimationClip& out, std::string_view context);

private:
    float m_length = 0.0f;
    bool m_loop = false;
    std::vector<AnimationTrack> m_tracks;
    std::vector<AnimationEvent> m_events;
};

} // namespace engine
