#include "app/FrameDriver.h"

#include "app/WindowLoop.h"

namespace sw {

int driveFrames(std::shared_ptr<FrameLoop> loop, std::shared_ptr<void> keep, std::function<int(int)> done) {
  while (loop->frame()) loop->rest();
  const int code = done(loop->finish());
  loop.reset();
  keep.reset();
  return code;
}

}  // namespace sw
