#pragma once
// The grown-up check in front of every store and web link: a multiplication written in
// words and a number pad. The link opens only after the right answer; a wrong one brings a
// new question, the close button drops the link. Made at run time in front of the scene
// (behind an ad on screen), never put in a scene; it goes with the scene it was asked in.
//
// Game code opens outside links through openGuardedLink(), never LinkOpener directly, so a
// child cannot leave the game by a stray tap. Services::parentalGate (on unless the settings
// file says "links.parentalGate": false) switches the check; a link that is not set or not
// allowed shows a short note instead, so the button does not look dead.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;
class Engine;
class TextMesh;

/// Opens `url` for the player, through the gate when it is on.
void openGuardedLink(Engine& engine, const std::string& url);

class ParentalGate : public Component {
 public:
  static constexpr const char* kObjectName = "ParentalGate";
  /// The most digits the pad takes.
  static constexpr int kMaxDigits = 3;

  /// Shows the gate for `url` (an allowed link); a gate already open keeps its own link.
  static ParentalGate& ask(Engine& engine, const std::string& url);
  /// Shows the gate in front of `what` (words for the log line) and runs `onPass` after the
  /// right answer; closing the gate runs nothing. With `overAds` the gate comes in front of a
  /// full-screen ad (a tap on the ad asked for it). A gate already open keeps its own action.
  static ParentalGate& askThen(Engine& engine, const std::string& what, std::function<void()> onPass,
                               bool overAds = false);
  /// The open gate, or nullptr.
  static ParentalGate* open(Engine& engine);

  /// A pad key: its object's name ends in its digit ("GateKey7").
  void Digit(ObjectRef key);
  void Erase();
  /// Checks the typed answer: right opens the link and closes the gate, wrong asks anew.
  void Confirm();
  /// Closes the gate without opening anything.
  void Cancel();

  int answer() const { return first_ * second_; }
  const std::string& typed() const { return typed_; }
  const std::string& url() const { return url_; }
  /// The question as shown, e.g. "What is seven times four?".
  std::string question() const;

  static void bind(Binder<ParentalGate>& b);

 private:
  static ParentalGate& make(Engine& engine, bool overAds);
  void build(bool overAds);
  void newQuestion();
  void show(const char* title);

  std::string url_;   // the link it opens, or the words for what it guards
  std::function<void()> onPass_;  // run instead of opening a link
  std::string typed_;
  int first_ = 0;
  int second_ = 0;
  uint32_t draws_ = 0;
  Ref<TextMesh> title_;
  Ref<TextMesh> question_;
  Ref<TextMesh> answer_;
};

}  // namespace sw
