#pragma once
// What every treatment scene's controller does the same way, written once:
//   - the start step: the scene-start event, the ad loading panel, the title banner, the
//     chosen patient;
//   - the back pop-up on and off, the back key that opens and closes it, and leaving the
//     scene (with or without putting tool progress back to 0);
//   - the show-next-tool step over the controller's tool groups (GameManager.ToolCounter);
//   - the finish: the next button with balloons;
//   - the level award behind the next button, with its continuation called at once or 3.1 s
//     later when the level reached a rank target, and the continuation itself (by scene name
//     or build index).
// A controller derives from this class, keeps its own public fields (the scene names them)
// and calls these steps from its entry points. The list and part lookups are public so that
// the relay components of the animations can use them too.
//
// Failure rule: a missing object, child, list element or component throws MissingReference,
// which ends the calling entry point at that step; the engine logs it.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Errors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Registry.h"

/// The object behind the reference field `field`, named by the field itself (see need()).
#define SW_NEED(field) ::sw::TreatmentController::need((field), #field)

namespace sw {

class TreatmentController : public Component {
 public:
  /// Seconds between a level award that announced a rank and the continuation, so that the
  /// level-up pop-up (which closes itself after 3 s) is seen before the scene changes.
  static constexpr float kRankedContinuationDelay = 3.1f;
  /// The stored level never rises above this.
  static constexpr int kTopLevel = 32;

  /// The back key: closes the scene's back pop-up when it is open, otherwise opens it, through
  /// the controller's own showBackPopUp / hideBackPopUp as its buttons would.
  void update() override;

  // --- lookups -----------------------------------------------------------------------------
  /// The object behind a reference field; throws naming the field when it is unset or gone.
  /// SW_NEED(field) names the field once.
  static GameObject& need(const ObjectRef& ref, std::string_view field);
  /// Element `index` of a list field; throws naming the list when there is no such element
  /// (negative indices included) or the element is unset.
  static GameObject& element(const std::vector<ObjectRef>& list, int index, std::string_view field);
  /// The first component of class T on the object; throws naming the class when there is none.
  template <class T>
  static T& part(GameObject& object, std::string_view className);
  /// The same, naming the class as the registry knows it.
  template <class T>
  static T& part(GameObject& object) {
    const ClassInfo* info = Registry::instance().find(typeid(T));
    return part<T>(object, info ? std::string_view(info->name) : std::string_view(typeid(T).name()));
  }
  template <class T>
  static T& part(const ObjectRef& ref, std::string_view field, std::string_view className) {
    return part<T>(need(ref, field), className);
  }
  /// Enables or disables the first component of class T on the object (a step's switch).
  template <class T>
  static void setPart(GameObject& object, std::string_view className, bool enabled) {
    part<T>(object, className).setEnabled(enabled);
  }

 protected:
  /// Start step, first half: logs the loaded scene's name, activates the ad loading panel
  /// and plays the title banner with `title`, exactly as given.
  void startScene(const ObjectRef& loading, std::string_view title);
  /// The chosen patient: activates child GameManager.characterID of `patients`.
  void showPatient(const ObjectRef& patients, std::string_view field);

  /// The scene's back pop-up for the back key. A controller that returns none (the default)
  /// leaves the back key alone.
  virtual const ObjectRef* backPopUpForKey() const { return nullptr; }

  /// The back pop-up's two buttons.
  static void showPopUp(const ObjectRef& backPopUp);
  static void hidePopUp(const ObjectRef& backPopUp);
  /// Leaves the treatment: tool progress back to 0, then the scene by name or build index.
  void leaveTo(std::string_view scene);
  void leaveTo(int buildIndex);
  /// Leaves for `scene` and keeps tool progress as it is.
  void goBackTo(std::string_view scene);
  /// Whether the loaded scene is the one named (scenes that share a controller differ so).
  bool inScene(std::string_view scene) const;

  /// Show-next-tool step: logs "show tool number = N" with ToolCounter before the increment,
  /// raises ToolCounter, hides group ToolCounter - 1 and shows group ToolCounter.
  void showNextTool(const std::vector<ObjectRef>& gpTools);
  /// The first half of it alone, for controllers whose group switch differs: the log line
  /// and the increment. Returns the new ToolCounter.
  int advanceToolCounter();

  /// The gel step the arm treatments share. The cap comes off: the picker's collider and
  /// pulse and the cotton's pulse come on.
  static void gelCapOff(const ObjectRef& cap, const ObjectRef& picker, const ObjectRef& cotton);
  /// The picker took the cotton: its picture becomes `withCotton` and it now aims at the gel
  /// bottle, calling `bottleMethod` there.
  static void gelCottonTaken(const ObjectRef& picker, const ObjectRef& cotton, const ObjectRef& gelBottle,
                             std::string_view withCotton, std::string_view bottleMethod);
  /// The picker reached the bottle: the bottle's collider goes off and the dip plays.
  static void gelDip(const ObjectRef& picker, const ObjectRef& gelBottle);

  /// Finish: shows the next button and the balloons.
  static void finish(const ObjectRef& nextButton, const ObjectRef& balloons);

  /// Level award: hides the next button, raises the stored level by one while below the top,
  /// reads level and target, runs the rank component on "KiteMenu" and calls `continuation`
  /// by name on this component: 3.1 s later when level and target (as read before the rank
  /// component ran) were equal, otherwise at once.
  void levelAward(const ObjectRef& nextButton, std::string_view continuation = "GoToNextLevel");
};

template <class T>
T& TreatmentController::part(GameObject& object, std::string_view className) {
  T* c = object.getComponent<T>();
  if (!c) throw MissingReference("\"" + object.name() + "\" has no " + std::string(className));
  return *c;
}

}  // namespace sw
