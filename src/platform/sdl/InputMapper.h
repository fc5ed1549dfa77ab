#pragma once
// SDL events to the game's one pointer, back key and keyboard:
//   - the left mouse button and the first finger are the one pointer (a second finger, or the
//     mouse while a finger is down, is ignored); SDL's mouse events made up from touches are
//     dropped, so a tap is not seen twice;
//   - window points go to game screen pixels (origin bottom left of the game area), clamped
//     to the game area;
//   - Escape and the Android back key (AC_BACK) press the back key;
//   - typed text and Backspace go to the keyboard request while it is open.
// While a session is recorded the input goes through the recorder (SessionRecorder.h).
#include <cstdint>
#include <string_view>

#include "platform/sdl/Viewport.h"

union SDL_Event;

namespace sw {
class Engine;
}

namespace sw::sdl {

class SessionRecorder;

class InputMapper {
 public:
  explicit InputMapper(Engine& engine) : engine_(engine) {}

  /// The game area and the window's size in window points and in output pixels (they differ
  /// on high-density screens; mouse events come in points, the game area is in pixels).
  void setGeometry(const GameViewport& vp, int windowW, int windowH, int outputW, int outputH);
  /// Feeds one event. Returns true when it was input the game took.
  bool handle(const SDL_Event& e);
  /// Starts or stops SDL text input to follow whether the game's keyboard is open.
  void syncTextInput();
  bool pointerHeld() const { return source_ != Source::None; }
  /// Sends the input to `recorder` instead of straight to the game; null to stop.
  void setRecorder(SessionRecorder* recorder) { recorder_ = recorder; }

 private:
  enum class Source { None, Mouse, Finger };
  Vec2 fromWindowPoint(float x, float y) const;
  Vec2 fromTouch(float nx, float ny) const;
  bool handleKey(const SDL_Event& e);
  void down(Vec2 at);
  void move(Vec2 at);
  void up();
  void type(std::string_view text);

  Engine& engine_;
  GameViewport vp_;
  float pointsW_ = 1600, pointsH_ = 900;   // window size in points
  float scaleX_ = 1, scaleY_ = 1;          // output pixels per window point
  Source source_ = Source::None;
  int64_t finger_ = 0;
  SessionRecorder* recorder_ = nullptr;
};

}  // namespace sw::sdl
