/*
 * Turns SDL events into pointer, back key and text calls on the engine, or on the recorder when
 * one is set. handle() picks the event and converts its position, and down(), move(), up() and
 * type() choose the receiver. source_ remembers which device holds the press, so that only the
 * same device can end it. setGeometry() has to follow each change of window or output size,
 * because the conversions use its stored values.
 */
#include "platform/sdl/InputMapper.h"

#include <algorithm>

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerInput.h"
#include "platform/sdl/SessionRecorder.h"

namespace sw::sdl {

void InputMapper::setGeometry(const GameViewport& vp, int windowW, int windowH, int outputW, int outputH) {
  vp_ = vp;
  // Sizes are raised to at least 1, so the scale below never divides by zero. A 1600 point window
  // with 3200 output pixels gives a scale of 2, and the point 100 becomes pixel 200.
  pointsW_ = static_cast<float>(std::max(windowW, 1));
  pointsH_ = static_cast<float>(std::max(windowH, 1));
  scaleX_ = static_cast<float>(std::max(outputW, 1)) / pointsW_;
  scaleY_ = static_cast<float>(std::max(outputH, 1)) / pointsH_;
}

Vec2 InputMapper::fromWindowPoint(float x, float y) const { return toGameScreen(vp_, x * scaleX_, y * scaleY_); }

// SDL gives touch positions as fractions of the window, so they become points first and then share
// the mouse's path: 0.5 of 1600 points is 800.
Vec2 InputMapper::fromTouch(float nx, float ny) const { return fromWindowPoint(nx * pointsW_, ny * pointsH_); }

void InputMapper::down(Vec2 at) {
  if (recorder_) recorder_->pointerDown(at);
  else engine_.input().pointerDown(at);
}

void InputMapper::move(Vec2 at) {
  if (recorder_) recorder_->pointerMove(at);
  else engine_.input().pointerMove(at);
}

void InputMapper::up() {
  if (recorder_) recorder_->pointerUp();
  else engine_.input().pointerUp();
}

// Without a recorder the keyboard pointer is used unchecked, so callers first make sure that the
// keyboard exists and is open.
void InputMapper::type(std::string_view text) {
  if (recorder_) recorder_->type(text);
  else engine_.services().keyboard->type(text);
}

bool InputMapper::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || source_ != Source::None) return false;
      source_ = Source::Mouse;
      down(fromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      // Hover moves count too: the pointer's position is read by game code and the overlay.
      if (e.motion.which == SDL_TOUCH_MOUSEID || source_ == Source::Finger) return false;
      move(fromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      // The release of a press that was refused, such as a click made while a finger was down,
      // must not end the finger's press.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || source_ != Source::Mouse) return false;
      source_ = Source::None;
      up();
      return true;
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || source_ != Source::None) return false;
      source_ = Source::Finger;
      finger_ = e.tfinger.fingerId;
      down(fromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      // The finger id is compared only while a finger holds the pointer; at other times finger_ is
      // a leftover from an earlier touch.
      if (source_ != Source::Finger || e.tfinger.fingerId != finger_ || e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      move(fromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      if (source_ != Source::Finger || e.tfinger.fingerId != finger_ || e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      source_ = Source::None;
      up();
      return true;
    case SDL_KEYDOWN:
      return handleKey(e);
    case SDL_TEXTINPUT: {
      Keyboard* kb = engine_.services().keyboard;
      if (!kb || !kb->isOpen()) return false;
      type(e.text.text);
      return true;
    }
    default:
      return false;
  }
}

bool InputMapper::handleKey(const SDL_Event& e) {
  const SDL_Scancode sc = e.key.keysym.scancode;
  if (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) {
    if (e.key.repeat) return false;  // holding the key is one press
    if (recorder_) recorder_->pressBack();
    else engine_.input().pressBack();
    return true;
  }
  if (sc == SDL_SCANCODE_BACKSPACE) {
    Keyboard* kb = engine_.services().keyboard;
    if (!kb || !kb->isOpen()) return false;
    // Backspace brings no SDL text event, so it is passed on as a "\b" character along the same
    // path as typed text.
    type("\b");
    return true;
  }
  return false;
}

void InputMapper::syncTextInput() {
  const Keyboard* kb = engine_.services().keyboard;
  const bool wanted = kb && kb->isOpen();
  // Compared with SDL's own state, so repeated calls start or stop text input only when the two
  // differ.
  if (wanted != static_cast<bool>(SDL_IsTextInputActive())) {
    if (wanted) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
}

}  // namespace sw::sdl
