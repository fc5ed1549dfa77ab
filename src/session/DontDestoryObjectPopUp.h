#pragma once
// Keeps the menu object with its profile, ranking and level-up pop-ups alive for the whole run; copies brought by later scenes remove themselves.
#include "session/PersistentSingleton.h"

namespace sw {

template <class T>
class Binder;

class DontDestoryObjectPopUp : public PersistentSingleton<DontDestoryObjectPopUp> {
 public:
  static void bind(Binder<DontDestoryObjectPopUp>&) {}
};

}  // namespace sw
