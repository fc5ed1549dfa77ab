// Cross-promotion costs: building and sorting a document's records, and one frame's
// download poll while a large picture and documents stream from a local server.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "../tests/support/LoopbackServer.h"
#include "ads/PromoRecords.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PictureDecoder.h"

namespace {

using nlohmann::json;

std::string offerDocument(int n) {
  json doc = json::array();
  for (int i = 0; i < n; ++i)
    doc.push_back({{"packageName", "com.maker.game" + std::to_string(i)},
                   {"priority", (i * 7919) % 97},
                   {"skipTime", std::to_string(i % 6)},
                   {"PortraitCPimageAdress", "https://promo.example.org/cp/p" + std::to_string(i) + ".png"},
                   {"LandscapeCPimageAdress", "https://promo.example.org/cp/l" + std::to_string(i) + ".png"},
                   {"description", "A game for little doctors, number " + std::to_string(i)}});
  return doc.dump();
}

std::string iconDocument(int n) {
  json doc = json::array();
  for (int i = 0; i < n; ++i)
    doc.push_back({{"packageName", "com.maker.game" + std::to_string(i)},
                   {"priority", std::to_string((i * 31) % 13)},
                   {"imageAdress", "https://promo.example.org/icon/" + std::to_string(i) + ".png"},
                   {"refreshTime", "2.5"}});
  return doc.dump();
}

// CPU time of this thread: a poll's own work, without the time the machine gave others.
double threadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Target: under 5 ms for 1,000 records.
void BM_BuildAndSortOffers(benchmark::State& state) {
  const std::string doc = offerDocument(static_cast<int>(state.range(0)));
  const sw::RecordContext ctx{"org.sunnyward.game", true};
  for (auto _ : state) {
    std::vector<sw::CPData> records;
    std::vector<std::string> notes;
    std::string error;
    if (!sw::buildCpRecords(doc, ctx, records, error, notes)) state.SkipWithError(error.c_str());
    auto sorted = sw::sortCpRecords(std::move(records));
    benchmark::DoNotOptimize(sorted.data());
  }
  state.counters["bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(BM_BuildAndSortOffers)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_BuildAndSortIcons(benchmark::State& state) {
  const std::string doc = iconDocument(static_cast<int>(state.range(0)));
  const sw::RecordContext ctx{"org.sunnyward.game", true};
  for (auto _ : state) {
    std::vector<sw::CpIconData> records;
    std::vector<std::string> notes;
    std::string error;
    if (!sw::buildIconRecords(doc, ctx, records, error, notes)) state.SkipWithError(error.c_str());
    auto sorted = sw::sortIconRecords(std::move(records));
    benchmark::DoNotOptimize(sorted.data());
  }
}
BENCHMARK(BM_BuildAndSortIcons)->Arg(1000)->Unit(benchmark::kMillisecond);

// One step's download poll while an 8 MiB picture (the largest allowed) and a 1 MiB document
// stream from 127.0.0.1, one request at a time as the game makes them. The argument is the
// time between polls in ms: 16 is a 60 Hz frame, 0 polls back to back. Target: every poll
// under 1 ms (the `max_poll_us` counter).
void BM_DownloadPollPerFrame(benchmark::State& state) {
  sw::testing::LoopbackServer server;
  server.set("/big.png", {200, std::string(8u << 20, 'p')});
  server.set("/doc.json", {200, std::string(1u << 20, 'd')});
  sw::HttpClient http;
  std::shared_ptr<sw::Download> d;
  std::vector<double> polls, cpu;
  polls.reserve(static_cast<size_t>(state.max_iterations));
  cpu.reserve(static_cast<size_t>(state.max_iterations));
  int started = 0, finished = 0;
  const auto gap = std::chrono::milliseconds(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    if (!d || d->done()) {
      if (d) finished += d->ok();
      d = http.get(server.url(started % 2 ? "/doc.json" : "/big.png"),
                   started % 2 ? sw::Download::Kind::Document : sw::Download::Kind::Picture);
      ++started;
    }
    if (gap.count() > 0) std::this_thread::sleep_for(gap);
    state.ResumeTiming();
    const double cpu0 = threadCpuMicros();
    http.poll();
    cpu.push_back(threadCpuMicros() - cpu0);
    polls.push_back(std::chrono::duration<double, std::micro>(http.lastPollTime()).count());
  }
  std::sort(cpu.begin(), cpu.end());
  state.counters["cpu_p99_us"] = cpu.empty() ? 0.0 : cpu[static_cast<size_t>(0.99 * static_cast<double>(cpu.size() - 1))];
  state.counters["cpu_max_us"] = cpu.empty() ? 0.0 : cpu.back();
  std::sort(polls.begin(), polls.end());
  auto at = [&](double q) { return polls.empty() ? 0.0 : polls[static_cast<size_t>(q * static_cast<double>(polls.size() - 1))]; };
  state.counters["p50_poll_us"] = at(0.5);
  state.counters["p99_poll_us"] = at(0.99);
  state.counters["max_poll_us"] = polls.empty() ? 0.0 : polls.back();
  state.counters["downloads"] = finished;
  state.counters["peak_in_flight"] = http.peakInFlight();
}
BENCHMARK(BM_DownloadPollPerFrame)->Arg(16)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DownloadPollPerFrame)->Arg(0)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Decoding the sample's largest picture, for reference (not in the poll: the game decodes
// once per picture when its download is done).
void BM_DecodeOfferPicture(benchmark::State& state) {
  if (!sw::pictureDecoderAvailable()) {
    state.SkipWithError("no picture decoder in this build");
    return;
  }
  const auto file = std::filesystem::path(SW_SOURCE_DIR) / "assets" / "promo-sample" / "cp_duck_portrait.png";
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (auto _ : state) {
    sw::DecodedPicture p;
    std::string error;
    if (!sw::decodePicture({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, p, error))
      state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(p.rgba.data());
  }
}
BENCHMARK(BM_DecodeOfferPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
