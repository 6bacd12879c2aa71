/*
 * Finds a level's ghost by reading two files and accepting the path only if it matches the replay.
 * Load decodes the replay first, because its win, closing check sum and step count are what the
 * path is then tested against. Each refusal logs one line and yields nullopt: Info for an ordinary
 * absence, Warning for an unreadable or mismatched file.
 */
#include "game/ghost/GhostPathFile.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "game/ghost/GhostPathCodec.h"
#include "game/replay/ReplayCodec.h"
#include "game/replay/VarintBytes.h"

namespace game
{

std::string GhostPathFile::NameOf(int level)
{
    return "ghost-" + std::to_string(level) + ".shg";
}

std::uint32_t GhostPathFile::BestOf(std::string_view replayBytes)
{
    // Without the size test, size() - 4 would wrap round for a shorter view and substr would
    // throw.
    return replayBytes.size() < 4 ? 0 : ReadFixed32(replayBytes.substr(replayBytes.size() - 4));
}

std::optional<GhostPath> GhostPathFile::Load(const engine::DataFolder& replays, std::string_view bestName,
                                             int level)
{
    const std::string name = NameOf(level);
    const std::string noGhost = "Ghost: no ghost for level " + std::to_string(level) + ": ";
    std::string best;
    if (!replays.ReadText(bestName, best))
    {
        engine::Log::Info(noGhost + "no run of it is kept");
        return std::nullopt;
    }
    const ReplayReadResult replay = ReplayCodec::Decode(best);
    if (!replay.Replay)
    {
        engine::Log::Warning(noGhost + std::string(bestName) + ": " + replay.Error);
        return std::nullopt;
    }
    if (!replay.Replay->Claim.Won)
    {
        engine::Log::Info(noGhost + "it has not been won yet");
        return std::nullopt;
    }
    std::string bytes;
    if (!replays.ReadText(name, bytes))
    {
        engine::Log::Info(noGhost + "its best win has no " + name);
        return std::nullopt;
    }
    GhostPathReadResult read = GhostPathCodec::Decode(bytes);
    if (!read.Path)
    {
        engine::Log::Warning(noGhost + name + ": " + read.Error);
        return std::nullopt;
    }
    // GhostShip shows pose n - 1 at step n, so the path needs one pose per recorded step: runs of
    // 30 and 20 steps call for exactly 50 poses.
    std::size_t steps = 0;
    for (const SteeringRun& run : replay.Replay->Steering)
        steps += run.Steps;
    if (read.Path->Level != level || read.Path->Best != BestOf(best) || read.Path->Poses.size() != steps)
    {
        engine::Log::Warning(noGhost + name + " was flown in another run than " + std::string(bestName));
        return std::nullopt;
    }
    return std::move(read.Path);
}

} // namespace game
