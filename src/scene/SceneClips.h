// The animation states of one animated piece of the scene (a panel, a cargo slot, the
// engine flame), read from resources/scene/clips/<name>.json: a JSON object whose members
// are the states, each a clip in the shape engine::AnimationClip::FromJson reads.
#pragma once

#include "engine/animation/AnimationClip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scene
{

class SceneClips
{
public:
    // Reads resources/scene/clips/<name>.json. A missing file, or one that is not a JSON
    // object, is logged once and leaves the set empty.
    static SceneClips Load(std::string_view name);
    // Reads the states from JSON text; context names the source in log lines.
    static SceneClips FromJson(std::string_view text, std::string_view context);

    // The clip of a state. A state the file lacks (or could not be read) is logged and
    // stands in as a clip of no length firing fallbackEvents at once, so that a flow
    // waiting for the end of the animation still goes on.
    std::shared_ptr<const engine::AnimationClip>
    State(std::string_view state, const std::vector<std::string>& fallbackEvents = {}) const;

    std::size_t Count() const { return m_clips.size(); }

private:
    std::string m_context; // the source, once it has been read; empty when it could not be
    std::map<std::string, std::shared_ptr<const engine::AnimationClip>, std::less<>> m_clips;
};

} // namespace scene
