#pragma once
// Turns what the game does to the outside world into trace lines: store writes (`pref`),
// analytics events (`event`), opened links (`url`) and scene loads (`scene`). Every mode calls
// it once the services are in place; without a trace sink the lines are simply dropped.
namespace sw {

class Engine;

/// Hooks the observers of the services currently set in `engine.services()` (store,
/// analytics, links) and the scene manager's load observer. Replaces earlier observers.
void connectServiceTrace(Engine& engine);

}  // namespace sw
