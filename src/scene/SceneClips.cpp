/*
 * Turns a clip file into a map from state names to shared animation clips. Load fetches the text
 * and passes it to FromJson, which fills the map; State then serves lookups. Failures never stop
 * the caller, since State always returns a clip.
 */
#include "scene/SceneClips.h"

#include "engine/core/Log.h"
#include "engine/records/JsonDocument.h"
#include "engine/storage/Resources.h"

#include <nlohmann/json.hpp>

namespace scene
{

SceneClips SceneClips::Load(std::string_view name)
{
    // The path doubles as the context in log lines: "Pickup" gives "scene/clips/Pickup".
    const std::string path = "scene/clips/" + std::string(name);
    std::string text;
    if (!engine::Resources().LoadText(path, text))
    {
        engine::Log::Warning("[SceneClips] No resource " + path + ": its animations play as instant steps");
        return SceneClips{};
    }
    return FromJson(text, path);
}

SceneClips SceneClips::FromJson(std::string_view text, std::string_view context)
{
    engine::JsonDocument document;
    const bool parsed = document.Parse(text);
    if (!parsed || !document.Root().is_object())
    {
        engine::Log::Warning(
            "[SceneClips] " + std::string(context) + " is not a JSON object of animation states" +
            (parsed ? "" : " (" + document.Error() + ")") + ": its animations play as instant steps");
        return SceneClips{};
    }
    SceneClips clips;
    // Set only once the root is known to be an object; State reads an empty context as a failure
    // already logged.
    clips.m_context = std::string(context);
    for (const auto& [state, node] : document.Root().items())
    {
        // Each state is read on its own, so a bad one is left out while the others stay.
        engine::AnimationClip clip;
        // FromJson logs what is wrong with the state; State() then stands in for it.
        if (engine::AnimationClip::FromJson(node.dump(), clip, clips.m_context + " state " + state))
            clips.m_clips.emplace(state, std::make_shared<const engine::AnimationClip>(std::move(clip)));
    }
    return clips;
}

std::shared_ptr<const engine::AnimationClip>
SceneClips::State(std::string_view state, const std::vector<std::string>& fallbackEvents) const
{
    if (const auto it = m_clips.find(state); it != m_clips.end())
        return it->second;
    // An unreadable file has been reported once already.
    if (!m_context.empty())
        engine::Log::Warning("[SceneClips] " + m_context + " has no state " + std::string(state) +
                             ": it plays as an instant step");
    // Built anew on each call and not stored, so Count() still covers only states that were read.
    auto clip = std::make_shared<engine::AnimationClip>(0.0f, false);
    for (const std::string& operation : fallbackEvents)
        clip->AddEvent(0.0f, operation);
    return clip;
}

} // namespace scene
