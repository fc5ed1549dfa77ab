#pragma once
// What differs between a window on the desktop and one in a page: who calls
// FrameLoop::frame() (on the desktop a blocking loop that sleeps between frames,
// FrameDriverDesktop.cpp; in the browser the page, once per animation frame,
// FrameDriverWeb.cpp) and where links go. The build picks one of the two files.
#include <functional>
#include <memory>

#include "platform/services/ServiceLog.h"

namespace sw {

class FrameLoop;
class LinkBackend;

/// The window's links: the desktop's opener program, or a new tab of the browser.
std::unique_ptr<LinkBackend> hostLinkBackend(LogFn log);

/// Runs `loop` (started) until it ends, then `done(code)`; owns `keep` until then. Answers the
/// exit code on the desktop, and 0 at once in the browser, where the frames go on after main.
int driveFrames(std::shared_ptr<FrameLoop> loop, std::shared_ptr<void> keep, std::function<int(int)> done);

}  // namespace sw
