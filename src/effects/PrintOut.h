#pragma once
// A card that prints itself: its `parts` are hidden at the start and come one after another,
// `interval` seconds apart from `delay` on, each growing out of a line (its height from 0)
// with a tick of `clip`. A wait that shows nothing reads as a game that hangs; one that fills
// in while the child looks is the wait itself.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class PrintOut : public Component {
 public:
  std::vector<ObjectRef> parts;  // in printing order
  float delay = 0;               // seconds from the start to the first part
  float interval = 1;            // seconds between parts
  float growSeconds = 0.3f;      // how long a part takes to grow to its size
  AudioClip clip;                // played on this object's audio source per part; none: silent

  void start() override;
  /// Shows the next part; the delayed call that paces the print.
  void PrintNext();

  static void bind(Binder<PrintOut>& b);

 private:
  int next_ = 0;
};

}  // namespace sw
