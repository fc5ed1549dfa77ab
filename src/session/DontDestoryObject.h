#pragma once
// Keeps the object that carries the background music's audio source (the main menu finds it by this class to stop and start the music) alive for the whole run; copies brought by later scenes remove themselves.
#include "session/PersistentSingleton.h"

namespace sw {

template <class T>
class Binder;

class DontDestoryObject : public PersistentSingleton<DontDestoryObject> {
 public:
  static void bind(Binder<DontDestoryObject>&) {}
};

}  // namespace sw
