#pragma once
// A private X server (Xvfb) for the window tests, started once per test process so that the
// tests see a known screen with no window manager, whatever display the machine has.
#include <string>

namespace sw::testing {

class VirtualDisplay {
 public:
  /// Starts Xvfb on a free display number the first time and points DISPLAY at it.
  static const VirtualDisplay& instance();
  bool ready() const { return ready_; }
  /// Why there is no display (to print when a test is skipped).
  const std::string& reason() const { return reason_; }
  ~VirtualDisplay();

 private:
  VirtualDisplay();
  bool ready_ = false;
  std::string reason_;
  int pid_ = -1;
};

}  // namespace sw::testing
