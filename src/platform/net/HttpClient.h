#pragma once
// Downloads over http and https, driven by libcurl's multi interface and polled once per
// step from the engine's frame hook, so the game only ever sees finished downloads on its
// own thread. A routine waits for one with
//
//   auto d = http.get(url, Download::Kind::Document);
//   co_await d->wait();
//   if (d->ok()) use(d->text()); else log(d->error());
//   d->release();
//
// Limits, per request: a document at most 1 MiB, a picture at most 8 MiB, 15 s from start to
// end, at most 5 redirects, http and https only (redirects included). A download over a
// limit fails like any other failed download: done(), not ok(), error() says which limit.
// No compressed transfer is asked for, so the limits are on the bytes the game keeps.
// A poll takes bytes in for at most a quarter of a millisecond (at least one chunk) and
// leaves the rest in the socket for the next step.
//
// A client with an engine follows the engine's NetClock: in real time a download is done
// on the first step after it ended; with fixed steps (headless runs) it is done exactly
// `latencySteps` after the step it started in, the poll of that step waiting for it in
// wall-clock time and throwing NetClockTimeout when it does not come within the clock's
// wait. A transfer that ended on the wire keeps its place among the maxInFlight until
// it is done, so queued downloads start at fixed steps too.
//
// libcurl is loaded by the first download (CurlLibrary.h, CurlTransfers.cpp). Where it cannot
// be loaded, every download fails at once, its error naming the library and the reason. The
// browser build downloads through the page's fetch instead (web/FetchTransfersWeb.cpp).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"

namespace sw {

class Engine;
class HttpClient;
struct CurlLibrary;

class Download : public std::enable_shared_from_this<Download> {
 public:
  enum class Kind { Document, Picture };

  const std::string& url() const { return url_; }
  Kind kind() const { return kind_; }
  /// Finished, well or not.
  bool done() const { return done_; }
  /// Finished with the whole body (HTTP status below 400, every limit kept).
  bool ok() const { return done_ && error_.empty(); }
  /// Why it failed; empty while running and after success.
  const std::string& error() const { return error_; }
  /// The final HTTP status (0 when no answer came).
  long status() const { return status_; }
  /// The body (empty unless ok()).
  const std::string& text() const { return body_; }
  std::span<const unsigned char> bytes() const {
    return {reinterpret_cast<const unsigned char*>(body_.data()), body_.size()};
  }
  /// Frees the body; a download still running is cancelled.
  void release();
  /// Waits in a routine until done().
  WaitUntil wait();

 private:
  friend class HttpClient;
  std::string url_;
  Kind kind_ = Kind::Document;
  bool done_ = false;
  bool cancelled_ = false;
  std::string error_;
  long status_ = 0;
  std::string body_;
};

struct HttpLimits {
  size_t maxDocumentBytes = 1u << 20;  // 1 MiB
  size_t maxPictureBytes = 8u << 20;   // 8 MiB
  long timeoutMs = 15000;
  long maxRedirects = 5;
  int maxInFlight = 4;                 // later requests wait their turn
  // Bytes are taken in for at most this long per poll; the rest waits for the next one, so
  // a fast connection never makes a long frame.
  std::chrono::microseconds pollBudget{250};
  int socketReceiveBytes = 64 * 1024;  // per connection: what one poll can find waiting
};

class HttpClient {
 public:
  /// A client polled by hand (tests, tools).
  explicit HttpClient(HttpLimits limits = {});
  /// A client polled from `engine`'s frame hook; it writes `http` trace lines. The hook does
  /// nothing once the client is gone.
  explicit HttpClient(Engine& engine, HttpLimits limits = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a download (or queues it behind maxInFlight others). An address that is not
  /// http or https gives a download that is already done and failed.
  std::shared_ptr<Download> get(std::string url, Download::Kind kind);

  /// One pass: moves bytes, finishes transfers, starts queued ones. It blocks only with a
  /// fixed-step clock, for the downloads due at this step.
  void poll();

  /// True for "http://host..." or "https://host..." (scheme in any case) with no space,
  /// control character or DEL.
  static bool isAllowedUrl(std::string_view url);

  const HttpLimits& limits() const { return limits_; }
  /// Transfers running now, and the most at once since construction (or resetPeak()).
  int inFlight() const { return static_cast<int>(running_.size()); }
  int queued() const { return static_cast<int>(waiting_.size()); }
  int peakInFlight() const { return peak_; }
  void resetPeak() { peak_ = inFlight(); }
  uint64_t started() const { return started_; }
  /// Wall time of the last poll and the longest one so far.
  std::chrono::nanoseconds lastPollTime() const { return lastPoll_; }
  std::chrono::nanoseconds longestPollTime() const { return longestPoll_; }

 private:
  struct Transfer;  // what every transport keeps of a download (HttpTransfer.h)
  struct Wire;      // the transport's own part of it, defined in the transport's file
  void start(std::shared_ptr<Download> d);
  // Takes in what arrived; settles the transfers that curl has ended.
  void pump();
  void settle(Transfer& t, int curlCode);
  // Hands a transfer's outcome to its download: done(), and its trace line.
  void deliver(Transfer& t);
  // With fixed steps: waits in wall-clock time for every transfer due at this step.
  void awaitDue(double waitSeconds);
  // Ends a transfer that has not settled (its download was cancelled).
  void drop(Transfer& t);
  // Every download still running or waiting ends as cancelled (the client is going).
  void cancelAll();
  void trace(const char* what, const Download& d);

  Engine* engine_ = nullptr;
  HttpLimits limits_;
  std::chrono::steady_clock::time_point pollEnds_{};
  const CurlLibrary* curl_ = nullptr;  // loaded by the first download
  void* multi_ = nullptr;              // CURLM*, made with it
  std::shared_ptr<bool> alive_;
  std::vector<std::unique_ptr<Transfer>> running_;
  std::vector<std::shared_ptr<Download>> waiting_;
  int peak_ = 0;
  uint64_t started_ = 0;
  std::chrono::nanoseconds lastPoll_{0};
  std::chrono::nanoseconds longestPoll_{0};
};

}  // namespace sw
