// The pause card's template: a dim over the whole screen that keeps the pointer off the
// game, and a card with the pause sign, its title, a resume button, a quit button and a
// line saying that the back key again quits. Its texts are put in when it shows.
#pragma once

namespace engine
{
class Template;
}

namespace scene
{

class TemplateLibrary;

const engine::Template& AddPauseTemplate(TemplateLibrary& library);

} // namespace scene
