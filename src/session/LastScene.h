#pragma once
// "Last": congratulations after a treatment, the more-games link, and the next patient,
// which leads back to "RoomSelection".
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class LastScene : public Component {
 public:
  ObjectRef characters;  // child characterID: that patient's picture
  ObjectRef BackPopUp;
  ObjectRef Loading;     // the scene's ad loading panel

  void start() override;

  /// Opens the more-games link that the ad manager gives.
  void MoreFun();
  void showBackPopUp();
  void hideBackPopUp();
  void NextPatient();

  static void bind(Binder<LastScene>& b);
};

}  // namespace sw
