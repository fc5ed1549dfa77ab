// Pictures decoded off the main thread: handed back on a later step, a decode past the time
// cap given up without holding the others, and at fixed steps in headless runs.
#include "platform/net/PictureDecodeThread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/EngineWorld.h"
#include "../support/TestPictures.h"
#include "platform/net/NetClock.h"

namespace sw {
namespace {

using namespace std::chrono_literals;

// Runs PictureDecodeThread against an Engine stepped by hand, with Gate in the decoder's place so
// that a test chooses how long each file takes. The first byte of a file picks its behaviour, and
// the test body and the decoding threads share the Gate's record of what was decoded and where.
// The first three tests leave the NetClock as it is and step until a job is done; the last two
// switch it to fixed steps and count them.
std::span<const unsigned char> span(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// Stands in for the decoder: notes every file it is given and the thread, holds a file that
// starts with 'H' until opened, sleeps on one that starts with 'S', then decodes for real.
struct Gate {
  // Guards open, seen and threads, which decoding threads write while the test body reads or
  // changes them.
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  std::vector<char> seen;
  std::vector<std::thread::id> threads;

  void release() {
    {
      // Set under the mutex, so a thread that has just found the gate shut cannot miss the notify
      // between its check and its sleep.
      std::lock_guard lock(mutex);
      open = true;
    }
    opened.notify_all();
  }
  std::vector<char> files() {
    std::lock_guard lock(mutex);
    return seen;
  }
  // The returned function keeps a pointer to this Gate, so the Gate must outlive every decode. The
  // fixture owns it and each test's PictureDecodeThread is a local, so the thread object goes
  // first.
  PictureDecodeThread::Decoder decoder() {
    return [this](std::span<const unsigned char> b, DecodedPicture& out, std::string& error, PictureLimits limits) {
      const char first = b.empty() ? '?' : static_cast<char>(b[0]);
      {
        std::unique_lock lock(mutex);
        seen.push_back(first);
        threads.push_back(std::this_thread::get_id());
        // Waiting gives up the mutex, so other decodes and files() get through while this one is
        // held. Once open is set it stays set, and later 'H' files pass straight on.
        if (first == 'H') opened.wait(lock, [&] { return open; });
      }
      // Slept outside the lock, so a slow file does not hold up the others' notes.
      if (first == 'S') std::this_thread::sleep_for(100ms);
      // The marker byte is cut off so that the real decoder sees the picture from its own first
      // byte.
      if (first == 'H' || first == 'S') b = b.subspan(1);
      return decodePicture(b, out, error, limits);
    };
  }
};

class PictureDecodeThreadTest : public ::testing::Test {
 protected:
  Engine engine;
  Gate gate;
  const std::string png = testing::makePng(16, 8);
};

TEST_F(PictureDecodeThreadTest, PicturesComeBackOnALaterStepFromAnotherThread) {
  PictureDecodeThread decoder(engine, gate.decoder());
  struct Case {
    const char* name;
    std::string file;
    bool ok;
    const char* errorPart;
  };
  const Case cases[] = {
      {"png", png, true, ""},
      {"jpeg", testing::encodePicture(5, 3, [](int, int) { return 0xFF8800FFu; }, true), true, ""},
      {"slow", "S" + png, true, ""},
      {"not a picture", "<svg/>", false, "not a PNG, JPEG, GIF or WebP picture"},
      {"cut short", png.substr(0, 40), false, "png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto job = decoder.decode(span(c.file));
    EXPECT_FALSE(job->done()) << "never done inside the call that hands it over";
    // The frame at handover; the job must finish on a greater one, even for a file that decodes in
    // no time.
    const uint64_t handed = engine.frame();
    ASSERT_TRUE(testing::stepUntil(engine, [&] { return job->done(); }));
    EXPECT_GT(engine.frame(), handed);
    EXPECT_EQ(job->ok(), c.ok) << job->error();
    if (c.ok) {
      EXPECT_GT(job->picture().width, 0);
      EXPECT_EQ(job->picture().rgba.size(), static_cast<size_t>(job->picture().width * job->picture().height * 4));
    } else {
      EXPECT_NE(job->error().find(c.errorPart), std::string::npos) << job->error();
    }
  }
  // The job dies with the lambda, so the size checks below read a picture that has outlived it.
  const DecodedPicture first = [&] {
    auto job = decoder.decode(span(png));
    EXPECT_TRUE(testing::stepUntil(engine, [&] { return job->done(); }));
    return job->take();
  }();
  EXPECT_EQ(first.width, 16);
  EXPECT_EQ(first.height, 8);
  for (std::thread::id t : gate.threads) EXPECT_NE(t, std::this_thread::get_id());
  EXPECT_EQ(decoder.pending(), 0);
}

TEST_F(PictureDecodeThreadTest, ADecodePastTheCapFailsAndTheNextPicturesStillCome) {
  PictureDecodeThread decoder(engine, gate.decoder(), 200ms);
  // This file takes up the decoding thread until the gate opens, so the two pictures behind it can
  // only finish once it is given up after 200 ms, the "0.2 s" of the error.
  auto stuck = decoder.decode(span("H" + png));
  auto a = decoder.decode(span(png));
  auto b = decoder.decode(span(png));
  ASSERT_TRUE(testing::stepUntil(engine, [&] { return a->done() && b->done(); }));
  EXPECT_TRUE(stuck->done());
  EXPECT_FALSE(stuck->ok());
  EXPECT_EQ(stuck->error(), "decoding took longer than 0.2 s");
  EXPECT_TRUE(a->ok()) << a->error();
  EXPECT_TRUE(b->ok()) << b->error();
  EXPECT_EQ(decoder.abandonedThreads(), 1) << "still busy with the held file";
  {
    // Scoped because release() below locks the same mutex, which one thread must not lock twice.
    std::lock_guard lock(gate.mutex);
    ASSERT_EQ(gate.threads.size(), 3u);
    EXPECT_NE(gate.threads[1], gate.threads[0]) << "the next pictures went to a fresh thread";
  }
  gate.release();
  ASSERT_TRUE(testing::stepUntil(engine, [&] { return decoder.abandonedThreads() == 0; }));
  // After release the held decode runs to a good picture; two more steps would show it if the late
  // result replaced the failure.
  testing::steps(engine, 2);
  EXPECT_FALSE(stuck->ok()) << "a result after the cap is not taken";
}

TEST_F(PictureDecodeThreadTest, AJobNobodyHoldsIsNotDecoded) {
  PictureDecodeThread decoder(engine, gate.decoder());
  // Keeps the decoder busy, so the next job is still waiting its turn when its handle goes.
  auto held = decoder.decode(span("H" + png));
  decoder.decode(span("S" + png));  // dropped at once
  auto kept = decoder.decode(span(png));
  testing::steps(engine, 1);
  gate.release();
  ASSERT_TRUE(testing::stepUntil(engine, [&] { return held->done() && kept->done(); }));
  // '\x89' is the first byte of a PNG file, so the list reads held, then kept, with no 'S' between
  // them.
  EXPECT_EQ(gate.files(), (std::vector<char>{'H', '\x89'}));
}

TEST_F(PictureDecodeThreadTest, AtFixedStepsAPictureComesExactlyDecodeStepsLater) {
  NetClock& clock = NetClock::of(engine);
  clock.fixedSteps = true;
  clock.decodeSteps = 3;
  // The 'S' file sleeps 100 ms, ten times this cap, and must still decode.
  PictureDecodeThread decoder(engine, gate.decoder(), 10ms);  // no cap at fixed steps
  testing::steps(engine, 4);
  for (const std::string& file : {png, "S" + png, std::string("junk")}) {
    auto job = decoder.decode(span(file));
    const uint64_t handed = engine.frame();
    testing::steps(engine, 2);
    EXPECT_FALSE(job->done()) << "not before its step, however fast the decoder";
    testing::steps(engine, 1);
    ASSERT_TRUE(job->done()) << "at its step, however slow the decoder";
    // Handed over at frame 4, the first job is due at frame 7: the steps count from its own
    // handover.
    EXPECT_EQ(engine.frame(), handed + 3);
    EXPECT_EQ(job->ok(), file != "junk") << job->error();
  }
}

TEST_F(PictureDecodeThreadTest, AtFixedStepsADecodeThatDoesNotEndInTimeStopsTheStep) {
  NetClock& clock = NetClock::of(engine);
  clock.fixedSteps = true;
  clock.decodeSteps = 2;
  // The most real time a step may wait for a picture that is due, here 0.1 s against a gate that
  // stays shut.
  clock.waitSeconds = 0.1;
  PictureDecodeThread decoder(engine, gate.decoder());
  auto job = decoder.decode(span("H" + png));
  testing::steps(engine, 1);
  try {
    engine.step();
    ADD_FAILURE() << "the step should have stopped";
  } catch (const NetClockTimeout& e) {
    EXPECT_STREQ(e.what(), "the picture due from the decoder at step 2 was not decoded after 0.1 s of waiting");
  }
  EXPECT_FALSE(job->done());
  gate.release();
  // The timeout left the job pending, so with the gate open the next step can still deliver it.
  engine.step();
  EXPECT_TRUE(job->ok()) << job->error();
}

}  // namespace
}  // namespace sw
