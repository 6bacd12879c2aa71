#include "game/pickups/CollectibleContainerDisplayer.h"

#include "engine/core/Time.h"
#include "game/pickups/CollectibleCollectedDisplayer.h"

namespace game
{

void CollectibleContainerDisplayer::Collect()
{
    if (m_numCollected >= static_cast<int>(AllBoxes.size()))
        return;
    // A box picked up right after a delivery: the slots still waiting to empty do so now,
    // so that the new box shows in the first slot.
    if (m_numToDrop >= 0)
    {
        for (int i = 0; i <= m_numToDrop; ++i)
            AllBoxes[i]->Drop();
        m_numToDrop = -1;
    }
    AllBoxes[m_numCollected]->Collect();
    ++m_numCollected;
}

void CollectibleContainerDisplayer::Drop()
{
    m_numToDrop = m_numCollected - 1;
    m_numCollected = 0;
    m_animTimer = 0.0f;
}

void CollectibleContainerDisplayer::Reset()
{
    for (int i = 0; i < m_numCollected; ++i)
        AllBoxes[i]->Drop();
    m_numCollected = 0;
}

void CollectibleContainerDisplayer::Update()
{
    if (m_numToDrop < 0)
        return;
    m_animTimer += engine::Time::DeltaTime();
    if (m_animTimer >= M_DELAY_S)
    {
        m_animTimer -= M_DELAY_S;
        AllBoxes[m_numToDrop]->Drop();
        --m_numToDrop;
    }
}

} // namespace game
