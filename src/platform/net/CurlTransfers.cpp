// Downloads on the desktop: libcurl's multi interface, loaded by the first download.
#include <algorithm>
#include <cstdlib>

#include <sys/socket.h>

#include "platform/core/Engine.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/NetClock.h"

namespace sw {

namespace {

// A small socket receive buffer bounds what one poll can find waiting, however fast the
// connection: the sender waits for the game instead of the game catching up in one frame.
int receiveWindow(void* bytes, curl_socket_t fd, curlsocktype purpose) {
  const int n = *static_cast<const int*>(bytes);
  if (purpose == CURLSOCKTYPE_IPCXN && n > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &n, sizeof n);
  return CURL_SOCKOPT_OK;
}

std::string bytesText(size_t n) {
  if (n % (1u << 20) == 0) return std::to_string(n >> 20) + " MiB";
  return std::to_string(n) + " bytes";
}

}  // namespace

struct HttpClient::Wire : HttpClient::Transfer {
  const CurlLibrary* curl = nullptr;
  CURL* easy = nullptr;
  const std::chrono::steady_clock::time_point* pollEnds = nullptr;
  size_t limit = 0;
  bool tooLarge = false;
  bool paused = false;
  bool reserved = false;
  size_t takenThisPoll = 0;
  char errors[CURL_ERROR_SIZE] = {};

  static size_t write(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Wire*>(self);
    const size_t n = size * count;
    if (t->download->cancelled_) return 0;
    if (t->download->body_.size() + n > t->limit) {
      t->tooLarge = true;
      return 0;  // aborts the transfer with a write error
    }
    // Every poll takes at least one chunk, so a slow frame never stalls a download.
    if (t->takenThisPoll > 0 && std::chrono::steady_clock::now() > *t->pollEnds) {
      t->paused = true;  // curl keeps this chunk and hands it over again when resumed
      return CURL_WRITEFUNC_PAUSE;
    }
    if (!t->reserved) {
      // One allocation for the announced size (within the limit), not a copy per doubling.
      t->reserved = true;
      curl_off_t announced = -1;
      if (t->curl->easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0)
        t->download->body_.reserve(std::min(static_cast<size_t>(announced), t->limit));
    }
    t->download->body_.append(data, n);
    t->takenThisPoll += n;
    return n;
  }

  static int progress(void* self, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Wire*>(self);
    if (t->download->cancelled_) return 1;
    if (now > 0 && static_cast<size_t>(now) > t->limit) {
      t->tooLarge = true;
      return 1;
    }
    return 0;
  }
};

HttpClient::~HttpClient() {
  alive_.reset();
  cancelAll();
  if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::start(std::shared_ptr<Download> d) {
  auto t = std::make_unique<Wire>();
  t->download = std::move(d);
  t->limit = t->download->kind_ == Download::Kind::Picture ? limits_.maxPictureBytes : limits_.maxDocumentBytes;
  t->pollEnds = &pollEnds_;
  if (engine_) t->dueFrame = engine_->frame() + static_cast<uint64_t>(std::max(1, NetClock::of(*engine_).latencySteps));
  // The library is loaded by the first download; without it every download fails, saying why.
  std::string unavailable;
  if (!curl_ && (curl_ = CurlLibrary::load(unavailable)) && !(multi_ = curl_->multi_init())) {
    unavailable = "libcurl has no transfer handle";
    curl_ = nullptr;
  }
  CURL* e = curl_ ? curl_->easy_init() : nullptr;
  if (!e) {
    t->download->error_ = unavailable.empty() ? "cannot start a download" : "cannot start a download: " + unavailable;
    t->download->done_ = true;
    trace("failed", *t->download);
    return;
  }
  t->curl = curl_;
  t->easy = e;
  const auto setopt = curl_->easy_setopt;
  setopt(e, CURLOPT_URL, t->download->url_.c_str());
  setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  setopt(e, CURLOPT_TIMEOUT_MS, limits_.timeoutMs);
  setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.timeoutMs);
  setopt(e, CURLOPT_NOSIGNAL, 1L);
  setopt(e, CURLOPT_FAILONERROR, 1L);
  setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->limit));
  setopt(e, CURLOPT_WRITEFUNCTION, &Wire::write);
  setopt(e, CURLOPT_WRITEDATA, t.get());
  setopt(e, CURLOPT_NOPROGRESS, 0L);
  setopt(e, CURLOPT_XFERINFOFUNCTION, &Wire::progress);
  setopt(e, CURLOPT_XFERINFODATA, t.get());
  setopt(e, CURLOPT_ERRORBUFFER, t->errors);
  setopt(e, CURLOPT_USERAGENT, "SunnyWard/1.0");
  setopt(e, CURLOPT_SOCKOPTFUNCTION, &receiveWindow);
  setopt(e, CURLOPT_SOCKOPTDATA, &limits_.socketReceiveBytes);
  // The machine's own address never goes through a proxy, unless the user said otherwise.
  if (!std::getenv("no_proxy") && !std::getenv("NO_PROXY"))
    setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  if (curl_->multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    curl_->easy_cleanup(e);
    t->download->error_ = "cannot start a download";
    t->download->done_ = true;
    trace("failed", *t->download);
    return;
  }
  ++started_;
  running_.push_back(std::move(t));
  peak_ = std::max(peak_, inFlight());
}

void HttpClient::settle(Transfer& transfer, int code) {
  Wire& t = static_cast<Wire&>(transfer);
  CURLM* m = static_cast<CURLM*>(multi_);
  long status = 0;
  curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.status = status;
  const size_t limit = t.limit;
  std::string& error = t.error;
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    error = "larger than the limit of " + bytesText(limit);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    error = "no answer within " + std::to_string(limits_.timeoutMs / 1000) + " s";
  } else if (code == CURLE_HTTP_RETURNED_ERROR) {
    error = "HTTP status " + std::to_string(status);
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    // curl says the same for a redirect to another scheme and for an answer that is not HTTP.
    char* where = nullptr;
    curl_->easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &where);
    if (where && !isAllowedUrl(where)) error = "not an http or https address (after a redirect)";
    else error = std::string("not an HTTP answer (") + (t.errors[0] ? t.errors : "unsupported protocol") + ")";
  } else if (code == CURLE_OUT_OF_MEMORY) {
    // curl gives this code, with no message, for a header line longer than it reads: far more
    // likely from a hostile server than a machine out of memory.
    error = "a header of the answer is too large to read (or memory ran out)";
  } else if (code == CURLE_TOO_MANY_REDIRECTS) {
    error = "more than " + std::to_string(limits_.maxRedirects) + " redirects";
  } else if (code != CURLE_OK) {
    error = t.errors[0] ? std::string(t.errors) : std::string(curl_->easy_strerror(static_cast<CURLcode>(code)));
  }
  if (!error.empty()) std::string().swap(t.download->body_);
  curl_->multi_remove_handle(m, t.easy);
  curl_->easy_cleanup(t.easy);
  t.easy = nullptr;
  t.settled = true;
}

void HttpClient::pump() {
  pollEnds_ = std::chrono::steady_clock::now() + limits_.pollBudget;
  CURLM* m = static_cast<CURLM*>(multi_);
  bool active = false;
  for (auto& transfer : running_) {
    if (transfer->settled) continue;
    active = true;
    // Transfers paused by the last poll's budget go on, their kept bytes first.
    Wire& t = static_cast<Wire&>(*transfer);
    t.takenThisPoll = 0;
    if (t.paused) {
      t.paused = false;
      curl_->easy_pause(t.easy, CURLPAUSE_CONT);
    }
  }
  if (!active) return;
  int still = 0;
  curl_->multi_perform(m, &still);
  int left = 0;
  while (CURLMsg* msg = curl_->multi_info_read(m, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& t) { return static_cast<Wire&>(*t).easy == msg->easy_handle; });
    if (it != running_.end()) settle(**it, msg->data.result);
  }
}

void HttpClient::awaitDue(double waitSeconds) {
  const uint64_t frame = engine_->frame();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  for (;;) {
    const auto late = std::find_if(running_.begin(), running_.end(), [&](const auto& t) {
      return !t->settled && !t->download->cancelled_ && t->dueFrame <= frame;
    });
    if (late == running_.end()) return;
    if (std::chrono::steady_clock::now() >= giveUp)
      throw NetClockTimeout("the download of " + (*late)->download->url_ + " was due at step " +
                            std::to_string((*late)->dueFrame) + " and had not arrived after " + waitText(waitSeconds) +
                            " of waiting");
    int events = 0;
    curl_->multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, 5, &events);
    pump();
  }
}

void HttpClient::drop(Transfer& transfer) {
  Wire& t = static_cast<Wire&>(transfer);
  curl_->multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
  curl_->easy_cleanup(t.easy);
  t.easy = nullptr;
}

}  // namespace sw
