/*
 * Holds the steps that scene controllers share as they start: logging through the ad manager,
 * playing the title banner, and reading numbers from button names. A missing object or component
 * throws MissingReference.
 */
#include "session/SceneStart.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "ads/AdDirector.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace sw::scene_start {

void logEvent(const Component& caller, std::string_view name) {
  AdDirector* ads = AdDirector::Instance(caller.engine());
  if (!ads) throw MissingReference("no AdDirector to log \"" + std::string(name) + "\"");
  ads->LogEvent(std::string(name));
}

void logSceneName(const Component& caller) { logEvent(caller, caller.engine().scenes().currentName()); }

void playTitleBanner(const Component& caller, std::string_view title) {
  GameObject* box = caller.engine().find("SceneBox");
  if (!box) throw MissingReference("no active object \"SceneBox\"");
  AnimationPlayer* anim = box->getComponent<AnimationPlayer>();
  if (!anim) throw MissingReference("\"SceneBox\" has no AnimationPlayer");
  anim->play("BannerAnim");
  // The title text must sit on the first child of the box.
  TextMesh* text = box->child(0).getComponent<TextMesh>();
  if (!text) throw MissingReference("child 0 of \"SceneBox\" has no TextMesh");
  text->text = std::string(title);
}

int parseDecimal(std::string_view text) {
  std::string_view digits = text;
  // from_chars takes no plus sign, so one is removed: "+7" gives 7. In "+-7" it stays, so that the
  // text is refused.
  if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [p, ec] = std::from_chars(digits.data(), end, value);
  // The whole text must be used up: "12a" stops early and is refused, as is a number too large for
  // int.
  if (digits.empty() || ec != std::errc() || p != end)
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a decimal integer");
  return value;
}

// The reference is used unchecked, so it must point to an object.
int parseNumberName(const ObjectRef& button) { return parseDecimal(button->name()); }

}  // namespace sw::scene_start
