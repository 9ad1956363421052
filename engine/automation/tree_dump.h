#pragma once
// The console's views of the scene: the scene graph and the UI trees as one line of JSON each, and
// UI elements found by path. Internal to engine/automation.

#include <string>
#include <vector>

#include "engine/core/fwd.h"

namespace Engine::Automation {

/// Objects carrying a Canvas with no Canvas on any ancestor, active or not, in scene order
/// (the persistent scene first) and depth-first inside each scene.
std::vector<SceneObject*> UiRoots(World& world);

/// The object at "Root/Child/Grandchild" below a UI root named "Root". Among objects of the same
/// name the first active one wins, else the first. Throws KeyNotFoundError naming the missing part
/// and what is there instead.
SceneObject* FindUiPath(World& world, const std::string& path);

/// The names from the UI root above `object` down to it, joined by '/' (the path FindUiPath takes;
/// the whole chain of names when no canvas is above).
std::string UiPathOf(const SceneObject& object);

/// {"scenes":[{"name":..,"roots":[NODE...]}...]}, NODE = {"name","active","components":[class
/// names],"children":[NODE...]}; "active" is the object's own switch.
std::string SceneTreeJson(World& world);

/// {"canvases":[NODE...]}, NODE = {"name","active","widgets":[class names],"children":[...]}, plus
/// "rect":[x,y,w,h] in screen pixels for objects active in the hierarchy, "interactable" on
/// buttons and other selectables, "text" on text labels and "on" on toggles.
std::string UiTreeJson(World& world);

/// The dotted class name of a component (reflected name when registered).
std::string ClassNameOf(const Object& object);

}  // namespace Engine::Automation
