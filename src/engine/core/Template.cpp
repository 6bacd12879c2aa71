/*
 * Pairs a builder with a name and a fresh id.
 */
#include "engine/core/Template.h"

#include "engine/core/GameObject.h"

namespace engine
{

int NextInstanceId()
{
    static int s_next = 0;
    return ++s_next;
}

Template::Template(std::string name, Builder build)
    : m_name(std::move(name)), m_instanceId(NextInstanceId()), m_build(std::move(build))
{
}

void Template::Build(GameObject& root) const
{
    // A default-constructed template has no builder, so root stays as it is.
    if (m_build)
        m_build(root);
}

} // namespace engine
