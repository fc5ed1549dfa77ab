#pragma once
// What the scene controllers share at the start of their scene and on their buttons:
//   - the scene-start event: the loaded scene's name logged as an analytics event;
//   - the title banner: "SceneBox" plays its "BannerAnim" state from the start and shows the
//     scene's title on the text mesh of its child 0;
//   - analytics events of buttons, through the ad manager;
//   - the number in a pressed button's name.
// Each follows the game's failure rule: a missing object (no AdDirector, no active
// "SceneBox", no child 0, no text mesh) throws MissingReference, which ends the step that
// called it; the engine logs it.
#include <string_view>

#include "platform/core/Handle.h"

namespace sw {

class Component;

namespace scene_start {

/// Logs the analytics event `name` through the registered AdDirector.
void logEvent(const Component& caller, std::string_view name);
/// Logs the name of the scene just loaded (the scene-start event).
void logSceneName(const Component& caller);
/// Plays the title banner with `title`, exactly as given.
void playTitleBanner(const Component& caller, std::string_view title);
/// The decimal number a button's object is named by ("1", "12", "-3"). Throws
/// std::invalid_argument naming the text when it is not one (the caller's step ends there).
int parseNumberName(const ObjectRef& button);
int parseDecimal(std::string_view text);

}  // namespace scene_start
}  // namespace sw
