// A named blueprint of an object tree. Instantiating it through the Scene builds a
// fresh copy each time. Like every object, a template carries its own instance id, which
// the game uses as a cache key for the instance it made from it.
#pragma once

#include <functional>
#include <string>

namespace engine
{

class GameObject;

class Template
{
public:
    // The builder adds components and children to the new root object. It runs while
    // the tree is suspended: no Awake or OnEnable runs until the whole tree is built.
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Builder build);

    const std::string& Name() const { return m_name; }
    int InstanceId() const { return m_instanceId; }
    bool IsValid() const { return static_cast<bool>(m_build); }
    void Build(GameObject& root) const;

private:
    std::string m_name;
    int m_instanceId = 0;
    Builder m_build;
};

// Hands out the instance ids shared by objects and templates (never 0).
int NextInstanceId();

} // namespace engine
