#pragma once
// Declarations only, for headers that name the scene graph and the runtime without using them.

namespace Engine {

class Object;           ///< named, with an id; handles to it read null once it is destroyed
template <class T>
class Handle;           ///< a generational reference to an Object
class SceneObject;      ///< an object of a scene: active switch, transform, components, children
class Transform;        ///< a scene object's placement
class Component;        ///< what a scene object carries
class Behaviour;        ///< a component with lifecycle hooks
class World;            ///< the scenes of one runtime
class MainLoop;         ///< the frame and its phases
class Runtime;          ///< one running engine: clock, world, loop and services

}  // namespace Engine
