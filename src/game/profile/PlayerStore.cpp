/*
 * Supplies a store that ignores writes, so callers can write through a reference without testing
 * for null.
 */
#include "game/profile/PlayerStore.h"

namespace game
{
namespace
{

class DiscardingStore : public PlayerStore
{
public:
    void UpdatePlayerValue(const std::string&, int) override {}
    void UpdatePlayerValue(const std::string&, const std::string&) override {}
};

} // namespace

PlayerStore& PlayerStore::OrDiscard(PlayerStore* store)
{
    // One instance serves every caller, which works because it holds no state.
    static DiscardingStore discarding;
    return store ? *store : discarding;
}

} // namespace game
