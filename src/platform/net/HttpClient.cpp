/*
 * Takes download requests, runs a bounded number at once and hands each outcome back through a
 * shared Download. get() rejects a bad address at once, otherwise starts the download or queues
 * it. poll() then drives the rest: it pumps the transport, delivers transfers that are due and
 * fills the freed places from the queue. Cancelling is only a flag on the Download, acted on by a
 * later poll().
 */
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransfer.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Engine.h"
#include "platform/net/NetClock.h"

// What every way of downloading shares: the rules for an address, the queue, the clock and
// the trace. How bytes arrive is the transport's (CurlTransfers.cpp on the desktop, the
// page's fetch in the browser build).
namespace sw {

namespace {

// Only `s` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

void Download::release() {
  if (!done_) cancelled_ = true;
  // Swapping with an empty string gives the memory back, where clear() may keep the capacity.
  std::string().swap(body_);
}

WaitUntil Download::wait() {
  // The condition holds a reference, so poll() does not count the download as unheld while a
  // routine waits on it.
  std::shared_ptr<Download> self = shared_from_this();
  return WaitUntil{[self] { return self->done(); }};
}

HttpClient::HttpClient(HttpLimits limits) : limits_(limits), alive_(std::make_shared<bool>(true)) {}

HttpClient::HttpClient(Engine& engine, HttpLimits limits) : HttpClient(limits) {
  engine_ = &engine;
  std::weak_ptr<bool> alive = alive_;
  engine.addFrameHook([this, alive] {
    if (!alive.expired()) poll();
  });
}

void HttpClient::cancelAll() {
  for (auto& t : running_) {
    if (!t->settled) drop(*t);
    t->download->error_ = "cancelled";
    t->download->body_.clear();
    t->download->done_ = true;
  }
  running_.clear();
  for (auto& d : waiting_) {
    d->error_ = "cancelled";
    d->done_ = true;
  }
  waiting_.clear();
}

bool HttpClient::isAllowedUrl(std::string_view url) {
  std::string_view rest;
  if (startsWithNoCase(url, "https://")) rest = url.substr(8);
  else if (startsWithNoCase(url, "http://")) rest = url.substr(7);
  else return false;
  if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

std::shared_ptr<Download> HttpClient::get(std::string url, Download::Kind kind) {
  auto d = std::make_shared<Download>();
  d->url_ = std::move(url);
  d->kind_ = kind;
  trace("get", *d);
  if (!isAllowedUrl(d->url_)) {
    d->error_ = d->url_.empty() ? "no address" : "not an http or https address";
    d->done_ = true;
    trace("failed", *d);
    return d;
  }
  // A limit of 0 or below counts as 1, otherwise queued downloads would never start.
  if (static_cast<int>(running_.size()) >= std::max(1, limits_.maxInFlight)) waiting_.push_back(d);
  else start(d);
  return d;
}

void HttpClient::deliver(Transfer& t) {
  Download& d = *t.download;
  d.status_ = t.status;
  // Cancelling wins over the transport's own result, even a success.
  d.error_ = d.cancelled_ ? std::string("cancelled") : std::move(t.error);
  if (!d.error_.empty()) std::string().swap(d.body_);
  d.done_ = true;
  trace(d.error_.empty() ? "done" : "failed", d);
}

void HttpClient::poll() {
  const auto begin = std::chrono::steady_clock::now();
  const NetClock* clock = engine_ ? &NetClock::of(*engine_) : nullptr;
  const bool fixed = clock && clock->fixedSteps;
  // Downloads nobody holds any more are dropped at once.
  for (auto& t : running_)
    if (t->download.use_count() == 1) t->download->cancelled_ = true;
  pump();
  if (fixed) awaitDue(clock->waitSeconds);
  const uint64_t frame = engine_ ? engine_->frame() : 0;
  for (auto it = running_.begin(); it != running_.end();) {
    Transfer& t = **it;
    // A cancelled transfer may still be waiting for its socket: it ends here, in any mode.
    const bool due = t.download->cancelled_ || (t.settled && (!fixed || t.dueFrame <= frame));
    // With fixed steps, a transfer settled at frame 35 with dueFrame 40 stays in running_ until
    // frame 40.
    if (!due) {
      ++it;
      continue;
    }
    if (!t.settled) drop(t);
    deliver(t);
    it = running_.erase(it);
  }
  while (!waiting_.empty() && static_cast<int>(running_.size()) < std::max(1, limits_.maxInFlight)) {
    auto d = waiting_.front();
    waiting_.erase(waiting_.begin());
    // The queue's own reference was erased above, so a count of 1 means `d` is the last holder.
    // Tested before the erase, it would be 2.
    if (d->cancelled_ || d.use_count() == 1) {
      d->error_ = "cancelled";
      d->done_ = true;
      continue;
    }
    start(d);
  }
  lastPoll_ = std::chrono::steady_clock::now() - begin;
  longestPoll_ = std::max(longestPoll_, lastPoll_);
}

void HttpClient::trace(const char* what, const Download& d) {
  if (!engine_) return;
  nlohmann::ordered_json f{{"what", what}, {"url", d.url_},
                           {"type", d.kind_ == Download::Kind::Picture ? "picture" : "document"}};
  // Callers set done_ before tracing an outcome; the "get" line comes earlier and so has neither
  // bytes nor error.
  if (d.done_) {
    if (d.error_.empty()) f["bytes"] = d.body_.size();
    else f["error"] = d.error_;
  }
  engine_->trace().emit("http", f);
}

}  // namespace sw
