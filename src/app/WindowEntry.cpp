#include "app/WindowEntry.h"

namespace sw {

namespace {
// A function-local static, so that a runner registered from another file's static
// initialiser is never overwritten by this file's own initialisation.
WindowRunner& slot() {
  static WindowRunner runner = nullptr;
  return runner;
}
}  // namespace

void setWindowRunner(WindowRunner runner) { slot() = runner; }

WindowRunner windowRunner() { return slot(); }

}  // namespace sw
