#pragma once
// Decodes downloaded pictures on a thread of its own, so that no picture holds a frame (even
// an allowed 4096 x 4096 one costs a good part of a second). The game hands the file over and
// gets the pixels on a later step, on its own thread:
//
//   auto job = PictureDecodeThread::instance(engine).decode(download->bytes());
//   co_await job->wait();
//   if (job->ok()) store.add(job->take()); else log(job->error());
//
// In real time a job is done on the first step after its decode ended. A decode still
// running after the time cap fails its job; the thread busy with it is let go and a fresh
// one takes the next pictures, so one hostile file cannot hold the others up (the file
// checks bound how long that thread can still take; it is joined when this goes).
//
// With the engine's NetClock on fixed steps (headless runs), a job handed over during step
// F is done at step F + decodeSteps, never earlier, that step waiting in wall-clock time for
// the decoder and throwing NetClockTimeout past the clock's wait. The time cap does not
// apply there: whether a decode reaches it depends on the machine.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/net/PictureDecoder.h"

namespace sw {

class Engine;
struct PictureWork;

class PictureJob : public std::enable_shared_from_this<PictureJob> {
 public:
  /// Handed back to the game, well or not.
  bool done() const { return done_; }
  bool ok() const { return done_ && error_.empty(); }
  /// Why it failed; empty while running and after success.
  const std::string& error() const { return error_; }
  const DecodedPicture& picture() const { return picture_; }
  /// Moves the pixels out.
  DecodedPicture take() { return std::move(picture_); }
  /// Waits in a routine until done().
  WaitUntil wait();

 private:
  friend class PictureDecodeThread;
  bool done_ = false;
  std::string error_;
  DecodedPicture picture_;
  std::shared_ptr<PictureWork> work_;
  uint64_t dueFrame_ = 0;
};

class PictureDecodeThread {
 public:
  using Decoder = std::function<bool(std::span<const unsigned char>, DecodedPicture&, std::string&, PictureLimits)>;
  static constexpr std::chrono::milliseconds kDefaultCap{3000};

  /// Polled from `engine`'s frame hook and following its NetClock. `decoder` stands in for
  /// decodePicture in tests.
  explicit PictureDecodeThread(Engine& engine, Decoder decoder = {}, std::chrono::milliseconds cap = kDefaultCap);
  ~PictureDecodeThread();
  PictureDecodeThread(const PictureDecodeThread&) = delete;
  PictureDecodeThread& operator=(const PictureDecodeThread&) = delete;

  /// The decoder of the game that `engine` runs, made on first use and kept with the engine.
  static PictureDecodeThread& instance(Engine& engine);

  /// Copies the file and queues it; the job is never done before the next step.
  std::shared_ptr<PictureJob> decode(std::span<const unsigned char> bytes, PictureLimits limits = {});
  /// Hands over the decodes that are due (the frame hook calls it).
  void poll();

  std::chrono::milliseconds cap() const { return cap_; }
  /// Jobs not yet handed back, and threads let go after the cap that have not ended yet.
  int pending() const { return static_cast<int>(jobs_.size()); }
  int abandonedThreads() const;

 private:
  struct Worker;
  void startWorker();
  void abandonWorker();

  Engine& engine_;
  Decoder decoder_;
  std::chrono::milliseconds cap_;
  std::shared_ptr<bool> alive_;
  std::vector<std::shared_ptr<PictureJob>> jobs_;  // in hand-over order
  std::unique_ptr<Worker> current_;
  std::vector<std::unique_ptr<Worker>> abandoned_;
};

}  // namespace sw
