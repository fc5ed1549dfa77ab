// Downloads in the browser: the page's fetch() instead of libcurl, with the desktop's limits,
// time-out, error words and trace lines, and its clock: a download is done on the first step
// after it ended (or, with fixed steps, at its due step once it has ended; the page cannot
// wait inside a step, so a late one is delivered when it comes).
//
// The browser decides some things itself: it follows redirects (up to its own limit of 20,
// only to http and https) and applies CORS, so a server that does not allow this page to read
// its answer fails that download in words. No cookies or credentials go with a request.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/NetClock.h"

namespace sw {

namespace {

// The page's side: one entry per transfer in Module.swFetch, filled as the answer arrives.
// clang-format off
EM_JS(void, sw_fetch_start, (int id, const char* url, double limit, int timeoutMs), {
  const table = Module.swFetch || (Module.swFetch = {});
  const entry = { done: false, status: 0, error: "", body: null };
  table[id] = entry;
  const abort = new AbortController();
  entry.abort = abort;
  const finish = (error) => {
    if (entry.done) return;
    entry.done = true;
    entry.error = error;
    clearTimeout(entry.timer);
    if (error) { entry.body = null; abort.abort(); }
  };
  entry.timer = setTimeout(() => finish("no answer within " + Math.floor(timeoutMs / 1000) + " s"), timeoutMs);
  const limitText = limit % 1048576 === 0 ? (limit / 1048576) + " MiB" : limit + " bytes";
  fetch(UTF8ToString(url), { signal: abort.signal, credentials: "omit", redirect: "follow", cache: "no-store" })
    .then(async (response) => {
      entry.status = response.status;
      if (response.status >= 400) return finish("HTTP status " + response.status);
      const announced = Number(response.headers.get("Content-Length"));
      if (announced > limit) return finish("larger than the limit of " + limitText);
      const reader = response.body.getReader();
      const parts = [];
      let size = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (entry.done) return;
        if (done) break;
        size += value.length;
        if (size > limit) return finish("larger than the limit of " + limitText);
        parts.push(value);
      }
      const body = new Uint8Array(size);
      let at = 0;
      for (const p of parts) { body.set(p, at); at += p.length; }
      entry.body = body;
      finish("");
    })
    .catch((e) => {
      if (entry.done) return;
      // The browser says as little for a refused CORS read as for a server it cannot reach.
      finish("the server cannot be reached, or does not allow this page to read it (no CORS headers): " + e.message);
    });
});
EM_JS(int, sw_fetch_done, (int id), {
  const entry = Module.swFetch && Module.swFetch[id];
  return entry && entry.done ? 1 : 0;
});
EM_JS(int, sw_fetch_status, (int id), { return Module.swFetch[id].status; });
EM_JS(int, sw_fetch_size, (int id), {
  const entry = Module.swFetch[id];
  return entry.body ? entry.body.length : 0;
});
EM_JS(char*, sw_fetch_error, (int id), {
  const error = Module.swFetch[id].error;
  return error ? stringToNewUTF8(error) : 0;
});
EM_JS(void, sw_fetch_copy, (int id, char* out), {
  const entry = Module.swFetch[id];
  if (entry.body) HEAPU8.set(entry.body, out);
});
EM_JS(void, sw_fetch_forget, (int id, int cancel), {
  const entry = Module.swFetch && Module.swFetch[id];
  if (!entry) return;
  if (cancel && !entry.done) { entry.done = true; clearTimeout(entry.timer); entry.abort.abort(); }
  delete Module.swFetch[id];
});
// clang-format on

int nextId = 1;

}  // namespace

struct HttpClient::Wire : HttpClient::Transfer {
  int id = 0;  // the entry in Module.swFetch
};

HttpClient::~HttpClient() {
  alive_.reset();
  cancelAll();
}

void HttpClient::start(std::shared_ptr<Download> d) {
  auto t = std::make_unique<Wire>();
  t->id = nextId++;
  t->download = std::move(d);
  const size_t limit = t->download->kind_ == Download::Kind::Picture ? limits_.maxPictureBytes : limits_.maxDocumentBytes;
  if (engine_) t->dueFrame = engine_->frame() + static_cast<uint64_t>(std::max(1, NetClock::of(*engine_).latencySteps));
  sw_fetch_start(t->id, t->download->url_.c_str(), static_cast<double>(limit), static_cast<int>(limits_.timeoutMs));
  ++started_;
  running_.push_back(std::move(t));
  peak_ = std::max(peak_, inFlight());
}

void HttpClient::settle(Transfer& transfer, int) {
  Wire& t = static_cast<Wire&>(transfer);
  t.status = sw_fetch_status(t.id);
  if (char* error = sw_fetch_error(t.id)) {
    t.error = error;
    std::free(error);
  } else {
    t.download->body_.resize(static_cast<size_t>(sw_fetch_size(t.id)));
    sw_fetch_copy(t.id, t.download->body_.data());
  }
  sw_fetch_forget(t.id, 0);
  t.settled = true;
}

void HttpClient::pump() {
  for (auto& t : running_)
    if (!t->settled && !t->download->cancelled_ && sw_fetch_done(static_cast<Wire&>(*t).id)) settle(*t, 0);
}

// The page cannot wait inside a step for an answer: with fixed steps a late download is
// delivered at the first step after its due one that finds it ended.
void HttpClient::awaitDue(double) {}

void HttpClient::drop(Transfer& t) { sw_fetch_forget(static_cast<Wire&>(t).id, 1); }

}  // namespace sw
