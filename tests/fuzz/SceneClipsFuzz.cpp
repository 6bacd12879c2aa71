// One animated piece's clips file: every state it names read, asked for and sampled as
// an animator plays it, from before its start to past its end. A clip taken is whole:
// a length of zero or more, events inside it, keys in time order, finite values.
#include "FuzzSupport.h"

#include "scene/SceneClips.h"

#include "engine/records/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace
{

void CheckClip(const engine::AnimationClip& clip)
{
    const float length = clip.Length();
    fuzz::Expect(std::isfinite(length) && length >= 0.0f, "a clip's length is a time");
    for (const engine::AnimationEvent& event : clip.Events())
        fuzz::Expect(event.Time >= 0.0f && event.Time <= length, "an event falls inside its clip");
    for (const engine::AnimationTrack& track : clip.Tracks())
    {
        fuzz::Expect(!track.Keys().empty(), "a track has a key");
        bool moderate = true; // values a blend cannot overflow
        for (std::size_t k = 0; k < track.Keys().size(); ++k)
        {
            if (k > 0)
                fuzz::Expect(track.Keys()[k - 1].Time <= track.Keys()[k].Time, "keys are in time order");
            const glm::vec3 value = track.Keys()[k].Value;
            moderate =
                moderate && std::abs(value.x) < 1e6f && std::abs(value.y) < 1e6f && std::abs(value.z) < 1e6f;
        }
        for (float time : {-1.0f, 0.0f, 0.5f * length, length, length + 1.0f})
        {
            const glm::vec3 value = track.Sample(time);
            fuzz::Expect(!moderate ||
                             (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z)),
                         "a sampled value is a number");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    const std::string_view text = fuzz::AsText(data, size);
    const scene::SceneClips clips = scene::SceneClips::FromJson(text, "fuzz");

    std::vector<std::string> states = {"Show", "missing"};
    engine::JsonDocument document;
    if (document.Parse(text) && document.Root().is_object())
        for (const auto& member : document.Root().items())
            states.push_back(member.key());
    for (const std::string& state : states)
    {
        const auto clip = clips.State(state, {"IsHidden"});
        fuzz::Expect(clip != nullptr, "every state asked for stands in with a clip");
        CheckClip(*clip);
    }
    return 0;
}
