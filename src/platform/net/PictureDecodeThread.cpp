#include "platform/net/PictureDecodeThread.h"

#include "platform/core/Threads.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/net/NetClock.h"

namespace sw {

namespace {

int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// One file to decode, shared by the job and the thread that decodes it.
struct PictureWork {
  std::vector<unsigned char> bytes;
  PictureLimits limits;
  // Written by the decoding thread before `finished`, read by the game's thread after it.
  bool ok = false;
  DecodedPicture picture;
  std::string error;
  std::atomic<bool> finished{false};
  std::atomic<int64_t> startedNs{0};  // 0 while it waits for a thread
  std::atomic<bool> dropped{false};   // nobody waits for it any more
};

// A decoding thread with its own queue: a thread let go keeps only the file it is busy with.
struct PictureDecodeThread::Worker {
  struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<std::shared_ptr<PictureWork>> queue;
    bool stop = false;
    bool exited = false;
  };
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
  std::thread thread;
};

WaitUntil PictureJob::wait() {
  std::shared_ptr<PictureJob> self = shared_from_this();
  return WaitUntil{[self] { return self->done(); }};
}

PictureDecodeThread::PictureDecodeThread(Engine& engine, Decoder decoder, std::chrono::milliseconds cap)
    : engine_(engine), decoder_(decoder ? std::move(decoder) : Decoder(decodePicture)), cap_(cap),
      alive_(std::make_shared<bool>(true)) {
  std::weak_ptr<bool> alive = alive_;
  engine.addFrameHook([this, alive] {
    if (!alive.expired()) poll();
  });
  if (kHaveThreads) startWorker();
}

PictureDecodeThread::~PictureDecodeThread() {
  alive_.reset();
  abandonWorker();  // the current one too: every thread is told to stop, then joined
  for (auto& w : abandoned_)
    if (w->thread.joinable()) w->thread.join();
}

PictureDecodeThread& PictureDecodeThread::instance(Engine& engine) {
  return engine.services().state.get<PictureDecodeThread>(engine);
}

void PictureDecodeThread::startWorker() {
  current_ = std::make_unique<Worker>();
  std::shared_ptr<Worker::Shared> shared = current_->shared;
  Decoder decode = decoder_;
  current_->thread = std::thread([shared, decode] {
    for (;;) {
      std::shared_ptr<PictureWork> work;
      {
        std::unique_lock lock(shared->mutex);
        shared->wake.wait(lock, [&] { return shared->stop || !shared->queue.empty(); });
        if (shared->stop) break;
        work = std::move(shared->queue.front());
        shared->queue.pop_front();
        if (work->dropped) continue;
      }
      work->startedNs = nowNs();
      work->ok = decode(work->bytes, work->picture, work->error, work->limits);
      std::vector<unsigned char>().swap(work->bytes);
      {
        std::lock_guard lock(shared->mutex);
        work->finished = true;
      }
      shared->finished.notify_all();
    }
    std::lock_guard lock(shared->mutex);
    shared->exited = true;
  });
}

void PictureDecodeThread::abandonWorker() {
  if (!current_) return;
  {
    std::lock_guard lock(current_->shared->mutex);
    current_->shared->stop = true;
  }
  current_->shared->wake.notify_all();
  abandoned_.push_back(std::move(current_));
}

int PictureDecodeThread::abandonedThreads() const {
  int n = 0;
  for (const auto& w : abandoned_) {
    std::lock_guard lock(w->shared->mutex);
    if (!w->shared->exited) ++n;
  }
  return n;
}

std::shared_ptr<PictureJob> PictureDecodeThread::decode(std::span<const unsigned char> bytes, PictureLimits limits) {
  auto job = std::make_shared<PictureJob>();
  job->work_ = std::make_shared<PictureWork>();
  job->work_->bytes.assign(bytes.begin(), bytes.end());
  job->work_->limits = limits;
  job->dueFrame_ = engine_.frame() + static_cast<uint64_t>(std::max(1, NetClock::of(engine_).decodeSteps));
  jobs_.push_back(job);
  if (!current_) {  // no threads: decoded here, handed over at its due step all the same
    PictureWork& work = *job->work_;
    work.startedNs = nowNs();
    work.ok = decoder_(work.bytes, work.picture, work.error, work.limits);
    std::vector<unsigned char>().swap(work.bytes);
    work.finished = true;
    return job;
  }
  {
    std::lock_guard lock(current_->shared->mutex);
    current_->shared->queue.push_back(job->work_);
  }
  current_->shared->wake.notify_one();
  return job;
}

void PictureDecodeThread::poll() {
  const NetClock& clock = NetClock::of(engine_);
  const uint64_t frame = engine_.frame();
  if (clock.fixedSteps) {
    // Waits for every job due now, on whichever thread it is.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(clock.waitSeconds);
    for (const auto& job : jobs_) {
      if (job->dueFrame_ > frame || job->work_->finished) continue;
      std::unique_lock lock(current_->shared->mutex);
      if (!current_->shared->finished.wait_until(lock, giveUp, [&] { return job->work_->finished.load(); }))
        throw NetClockTimeout("the picture due from the decoder at step " + std::to_string(job->dueFrame_) +
                              " was not decoded after " + waitText(clock.waitSeconds) + " of waiting");
    }
  }
  const int64_t now = nowNs();
  const int64_t capNs = std::chrono::duration_cast<std::chrono::nanoseconds>(cap_).count();
  bool overCap = false;
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    PictureJob& job = **it;
    PictureWork& work = *job.work_;
    if (it->use_count() == 1) {
      work.dropped = true;  // nobody waits: not decoded when it has not started
      it = jobs_.erase(it);
      continue;
    }
    if (work.finished && (!clock.fixedSteps || job.dueFrame_ <= frame)) {
      job.done_ = true;
      if (work.ok) job.picture_ = std::move(work.picture);
      else job.error_ = work.error.empty() ? std::string("the picture could not be decoded") : work.error;
      job.work_.reset();
      it = jobs_.erase(it);
      continue;
    }
    const int64_t started = work.startedNs;
    if (!clock.fixedSteps && !work.finished && started != 0 && now - started > capNs) {
      job.done_ = true;
      job.error_ = "decoding took longer than " + waitText(static_cast<double>(cap_.count()) / 1000);
      work.dropped = true;
      overCap = true;
      it = jobs_.erase(it);
      continue;
    }
    ++it;
  }
  if (overCap) {
    // The thread stays busy with that file: the files still waiting go to a fresh one.
    std::deque<std::shared_ptr<PictureWork>> waiting;
    {
      std::lock_guard lock(current_->shared->mutex);
      waiting.swap(current_->shared->queue);
    }
    abandonWorker();
    startWorker();
    {
      std::lock_guard lock(current_->shared->mutex);
      current_->shared->queue = std::move(waiting);
    }
    current_->shared->wake.notify_one();
  }
  // Threads let go that have ended are joined here rather than kept.
  std::erase_if(abandoned_, [](const std::unique_ptr<Worker>& w) {
    bool exited = false;
    {
      std::lock_guard lock(w->shared->mutex);
      exited = w->shared->exited;
    }
    if (exited && w->thread.joinable()) w->thread.join();
    return exited;
  });
}

}  // namespace sw
