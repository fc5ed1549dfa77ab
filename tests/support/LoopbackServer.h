#pragma once
// A small HTTP server on 127.0.0.1 for tests and benchmarks, on Debian's cpp-httplib: an
// ephemeral port, one request per connection, every wait bounded, stopped and joined on
// destruction. It serves files from a folder, or scripted answers per path (status, body, a
// missing or lying Content-Length, a stall before the body, a redirect), and counts what it
// was asked.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sw::testing {

class LoopbackServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    bool sendLength = true;    // false: no Content-Length, the body goes in chunks
    long declaredLength = -1;  // >= 0: this Content-Length instead of the real one
    int stallMs = 0;           // wait after the headers, before the body
    std::string location;      // a redirect target (status 3xx)
  };

  explicit LoopbackServer(std::filesystem::path folder = {}) : folder_(std::move(folder)) {
    server_.set_keep_alive_max_count(1);  // one request a connection, as the game's downloads are
    server_.set_read_timeout(2, 0);
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing before the server runs, so wait for it (connections queue meanwhile).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~LoopbackServer() {
    stopping_ = true;  // cuts stalls short
    server_.stop();
    thread_.join();
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  /// "http://127.0.0.1:PORT" + path.
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  /// A scripted answer for one path (takes precedence over the folder).
  void set(const std::string& path, Answer answer) {
    auto shared = std::make_shared<const Answer>(std::move(answer));
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(shared);
  }

  /// Paths requested so far, in arrival order.
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int requestCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(requests_.size());
  }
  /// The most requests answered at the same time.
  int peakConcurrent() const { return peak_.load(); }

 private:
  // Counts one request from its arrival until its body starts to go: once the client has the
  // bytes it may ask for the next one while this one is still winding down.
  class InFlight {
   public:
    explicit InFlight(LoopbackServer& s) : s_(s) {
      const int now = ++s_.active_;
      for (int p = s_.peak_.load(); now > p && !s_.peak_.compare_exchange_weak(p, now);) {
      }
    }
    ~InFlight() { end(); }
    void end() {
      if (!ended_.exchange(true)) --s_.active_;
    }

   private:
    LoopbackServer& s_;
    std::atomic<bool> ended_{false};
  };

  static constexpr size_t kPiece = 64 * 1024;

  // Shared, not copied: bodies run to megabytes and the benchmarks ask for them in a loop.
  std::shared_ptr<const Answer> lookUp(const std::string& target) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(target);
      if (auto it = answers_.find(target); it != answers_.end()) return it->second;
    }
    if (!folder_.empty() && target.find("..") == std::string::npos) {
      const auto file = folder_ / std::filesystem::path(target).relative_path();
      std::ifstream in(file, std::ios::binary);
      if (in) {
        Answer a;
        a.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (file.extension() == ".json") a.contentType = "application/json";
        if (file.extension() == ".png") a.contentType = "image/png";
        return std::make_shared<const Answer>(std::move(a));
      }
    }
    return std::make_shared<const Answer>(Answer{404, "not found", "text/plain"});
  }

  // Waits up to `ms`, giving up early when the server stops; false when it stopped.
  bool pause(int ms) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      if (stopping_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stopping_;
  }

  // A body that goes after the headers: the stall, then the end of the count, then pieces.
  struct Delivery {
    LoopbackServer* server;
    std::shared_ptr<const Answer> answer;
    std::shared_ptr<InFlight> counted;
    bool begun = false;

    bool begin() {
      if (begun) return true;
      begun = true;
      if (answer->stallMs > 0 && !server->pause(answer->stallMs)) return false;
      counted->end();
      return true;
    }
    // False ends the answer there, the connection closed: the server stopped, or the length
    // promised more than the body has.
    bool piece(size_t offset, httplib::DataSink& sink) {
      const std::string& body = answer->body;
      if (!begin() || server->stopping_ || offset >= body.size()) return false;
      return sink.write(body.data() + offset, std::min(kPiece, body.size() - offset));
    }
  };

  void answer(const httplib::Request& req, httplib::Response& res) {
    auto d = std::make_shared<Delivery>(Delivery{this, lookUp(req.target), std::make_shared<InFlight>(*this)});
    const Answer& a = *d->answer;
    res.status = a.status;
    if (!a.location.empty()) res.set_header("Location", a.location);
    if (!a.sendLength) {
      res.set_chunked_content_provider(a.contentType, [d](size_t offset, httplib::DataSink& sink) {
        if (offset < d->answer->body.size()) return d->piece(offset, sink);
        if (!d->begin()) return false;
        sink.done();
        return true;
      });
      return;
    }
    const size_t length = a.declaredLength >= 0 ? static_cast<size_t>(a.declaredLength) : a.body.size();
    if (length == 0) {
      // No provider runs for an empty body: the stall comes before the headers instead.
      d->begin();
      res.set_content("", a.contentType);
      return;
    }
    // A piece may be more than was asked for: a length that lies short is followed by more
    // bytes than it promised.
    res.set_content_provider(length, a.contentType,
                             [d](size_t offset, size_t, httplib::DataSink& sink) { return d->piece(offset, sink); });
  }

  std::filesystem::path folder_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> active_{0};
  std::atomic<int> peak_{0};
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const Answer>> answers_;
  std::vector<std::string> requests_;
};

}  // namespace sw::testing
