/*
 * Blocks until frame() answers false, then passes finish()'s code through `done`.
 */
#include "app/FrameDriver.h"

#include "app/WindowLoop.h"
#include "platform/services/LinkOpener.h"

namespace sw {

std::unique_ptr<LinkBackend> hostLinkBackend(LogFn log) { return std::make_unique<DesktopLinkBackend>(std::move(log)); }

int driveFrames(std::shared_ptr<FrameLoop> loop, std::shared_ptr<void> keep, std::function<int(int)> done) {
  while (loop->frame()) loop->rest();
  const int code = done(loop->finish());
  // Released before `keep`, so what `keep` holds outlasts this reference.
  loop.reset();
  keep.reset();
  return code;
}

}  // namespace sw
