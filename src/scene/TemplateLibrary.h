// Keeps the game's templates alive for as long as the scene that uses them: the game's
// classes hold them as plain pointers (panel templates, pickup and field templates, the
// explosion). Registered as a scene service, so it goes after every object.
#pragma once

#include "engine/core/Template.h"

#include <deque>
#include <string>

namespace scene
{

class TemplateLibrary
{
public:
    // Keeps a template and returns it; the reference stays valid for the library's life.
    const engine::Template& Add(std::string name, engine::Template::Builder build);
    // The first template of that name, or null.
    const engine::Template* Find(const std::string& name) const;
    std::size_t Count() const { return m_templates.size(); }

private:
    std::deque<engine::Template> m_templates; // a deque: adding never moves the others
};

} // namespace scene
