#pragma once
// The parents' play-time limit: on the rules object (ParentsSettings.h), it counts the time
// played today and, once the day's minutes are used, lets the treatment under way finish and
// then shows a calm "time for a rest" screen over every scene. The screen stays until the
// next day (the device's local calendar) or until a grown-up passes the check on it, which
// starts a new spell of play for today. The count is kept in the stored settings (written
// every kSaveEvery seconds of play and when the time is up), so a new run goes on from it.
#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;

class PlayTimeLimit : public Component {
 public:
  static constexpr double kSaveEvery = 10;
  static constexpr const char* kRestObject = "RestScreen";

  /// Reads the limit and today's count from the stored settings.
  void refresh();
  /// The rest screen's grown-up button: the check, then a new spell of play today.
  void AskGrownUp();
  /// Play goes on: today's count starts again from 0 and the rest screen goes.
  void Extend();

  /// The rest screen is up in `engine`.
  static bool resting(Engine& engine);
  double secondsPlayed() const { return played_; }
  int limitMinutes() const { return limit_; }

  void awake() override;
  void update() override;

  static void bind(Binder<PlayTimeLimit>& b);

 private:
  void save();
  void showRest();
  void hideRest();
  void placeRest();

  int limit_ = 0;       // minutes a day; 0: no limit
  int day_ = 0;         // yyyymmdd the count belongs to
  double played_ = 0;   // seconds of play on day_
  double unsaved_ = 0;  // seconds counted since the last write
  bool up_ = false;     // the time is up; the rest screen waits for the treatment to end
};

}  // namespace sw
