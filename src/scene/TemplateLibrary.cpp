/*
 * Appends templates to the deque and finds them by a linear search in order of adding, so a
 * repeated name is accepted but Find keeps returning the earlier one.
 */
#include "scene/TemplateLibrary.h"

#include <utility>

namespace scene
{

const engine::Template& TemplateLibrary::Add(std::string name, engine::Template::Builder build)
{
    return m_templates.emplace_back(std::move(name), std::move(build));
}

const engine::Template* TemplateLibrary::Find(const std::string& name) const
{
    for (const engine::Template& blueprint : m_templates)
        if (blueprint.Name() == name)
            return &blueprint;
    return nullptr;
}

} // namespace scene
