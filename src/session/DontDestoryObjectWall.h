#pragma once
// Keeps the screen-wide wall shown behind the profile pop-up alive for the whole run; copies brought by later scenes remove themselves.
#include "session/PersistentSingleton.h"

namespace sw {

template <class T>
class Binder;

class DontDestoryObjectWall : public PersistentSingleton<DontDestoryObjectWall> {
 public:
  static void bind(Binder<DontDestoryObjectWall>&) {}
};

}  // namespace sw
