#pragma once
// Object paths: how a script target, a scene's `set` override and an animation track name one
// object by walking down the hierarchy, one set of rules for all three.
//
//   - Segments are separated by '/' and none may be empty: "a//b", "/a" and "a/" find
//     nothing (a stray slash is a slip in the data, not a shorthand). The empty path is the
//     start object itself for a walk below an object, and nothing for a walk from the roots.
//   - A segment made only of the digits 0-9 is a child index counting from 0 when the object
//     has that many children ("03" is 3). Otherwise, out of range or however long, it is a
//     name. So the index wins: a child literally named "3" is reached by "3" only while its
//     parent has at most three children, and by its index always. (Scenes name rows of
//     buttons "1", "2"... and reach them by index.)
//   - Any other segment is a name, matched exactly (case and spaces count): the first child
//     of that name in child order. A name that holds '/' cannot be reached by a path.
//   - Inactive objects are found like active ones: a path names a place in the hierarchy,
//     a hidden pop-up's button as well as a shown one.
//   - A walk from the roots starts with a root's name, never an index (root order is
//     creation order, which data cannot see). Of several roots with that name an active one
//     wins, else the first: it is the one in play.
//   - Destroyed objects are never found. Nothing here throws: no match is nullptr.
#include <string_view>

namespace sw {

class Engine;
class GameObject;

/// The object at `path` below `start` ("" is `start` itself); nullptr when there is none.
GameObject* objectBelow(GameObject& start, std::string_view path);

/// The object at `path` from the engine's roots ("KiteMenu/3/0"); nullptr when there is none.
GameObject* objectAtPath(const Engine& engine, std::string_view path);

}  // namespace sw
