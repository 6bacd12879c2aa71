// Text resources shipped with the game (translations, scene data), found by a path
// relative to the resources folder without its extension: "Localisation/localisation_en"
// reads resources/localisation/localisation_en.json.
#pragma once

#include <string>
#include <string_view>

namespace engine
{

class Resources
{
public:
    // The game's own resources folder (DefaultRoot).
    Resources();
    // Another folder (tests, or a packaged build's own location).
    explicit Resources(std::string root);

    const std::string& Root() const { return m_root; }

    // Where the game's resources are: beside an installed program, the share folder its
    // install put them in (../share/starhaul from the program's folder), else the source
    // tree's resources folder the program was built from. Decided once per process.
    static const std::string& DefaultRoot();

    // Reads the resource at path ('/' between folders) into out, trying path + ".json",
    // path + ".txt", then path itself. A folder or file whose name differs from the path
    // only in letter case is found too. False when no such file exists (not logged: the
    // caller knows what a missing resource means), when it cannot be read (logged), or
    // when the path is refused (logged): empty, absolute, with '\' or a ".." part.
    bool LoadText(std::string_view path, std::string& out) const;

private:
    std::string m_root;
};

} // namespace engine
