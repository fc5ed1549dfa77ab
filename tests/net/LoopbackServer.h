#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests and benchmarks: an ephemeral port, one
// thread per connection, every wait bounded, everything stopped and joined on destruction.
// It serves files from a folder, or scripted answers per path (status, body, a missing or
// lying Content-Length, a stall before the body, a redirect).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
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
    bool sendLength = true;     // false: no Content-Length, the body ends when the socket closes
    long declaredLength = -1;   // >= 0: this Content-Length instead of the real one
    int stallMs = 0;            // wait after the headers, before the body
    std::string location;       // a redirect target (status 3xx)
  };

  explicit LoopbackServer(std::filesystem::path folder = {}) : folder_(std::move(folder)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listen_ < 0) throw std::runtime_error("socket");
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 64) != 0)
      throw std::runtime_error("bind/listen");
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~LoopbackServer() {
    stop_ = true;
    acceptor_.join();
    std::vector<std::thread> workers;
    {
      std::lock_guard lock(mutex_);
      workers.swap(workers_);
    }
    for (auto& t : workers) t.join();
    ::close(listen_);
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  /// "http://127.0.0.1:PORT" + path.
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  /// A scripted answer for one path (takes precedence over the folder).
  void set(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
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
  /// The most connections answered at the same time.
  int peakConcurrent() const { return peak_.load(); }

 private:
  void acceptLoop() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int c = ::accept(listen_, nullptr, nullptr);
      if (c < 0) continue;
      std::lock_guard lock(mutex_);
      workers_.emplace_back([this, c] { serve(c); });
    }
  }

  // Waits up to `ms` for the socket, giving up early when the server stops.
  bool waitReadable(int fd, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop_ && std::chrono::steady_clock::now() < end) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void pause(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop_ && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size() && !stop_) {
      const ssize_t n = ::send(fd, data.data() + sent, std::min<size_t>(data.size() - sent, 65536), MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return sent == data.size();
  }

  void serve(int fd) {
    const int now = ++active_;
    for (int p = peak_.load(); now > p && !peak_.compare_exchange_weak(p, now);) {
    }
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
      if (!waitReadable(fd, 5000)) break;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    std::string path = "/";
    {
      std::istringstream first(request.substr(0, request.find("\r\n")));
      std::string method;
      first >> method >> path;
    }
    Answer a;
    bool found = false;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(path);
      if (auto it = answers_.find(path); it != answers_.end()) {
        a = it->second;
        found = true;
      }
    }
    if (!found && !folder_.empty() && path.find("..") == std::string::npos) {
      const auto file = folder_ / std::filesystem::path(path).relative_path();
      std::ifstream in(file, std::ios::binary);
      if (in) {
        a.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (file.extension() == ".json") a.contentType = "application/json";
        if (file.extension() == ".png") a.contentType = "image/png";
        found = true;
      }
    }
    if (!found) {
      a.status = 404;
      a.body = "not found";
      a.contentType = "text/plain";
    }
    std::string head = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Type: " + a.contentType + "\r\n";
    if (!a.location.empty()) head += "Location: " + a.location + "\r\n";
    if (a.sendLength)
      head += "Content-Length: " +
              std::to_string(a.declaredLength >= 0 ? a.declaredLength : static_cast<long>(a.body.size())) + "\r\n";
    head += "Connection: close\r\n\r\n";
    bool counted = true;
    if (sendAll(fd, head)) {
      if (a.stallMs > 0) pause(a.stallMs);
      // The request stops counting before its last bytes go: once the client has them it may
      // ask for the next one while this thread is still closing the socket.
      --active_;
      counted = false;
      sendAll(fd, a.body);
    }
    if (counted) --active_;
    ::shutdown(fd, SHUT_WR);
    // Let the client read to the end before the socket goes.
    if (waitReadable(fd, 200)) {
      char drain[256];
      while (::recv(fd, drain, sizeof drain, MSG_DONTWAIT) > 0) {
      }
    }
    ::close(fd);
  }

  std::filesystem::path folder_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> active_{0};
  std::atomic<int> peak_{0};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::thread> workers_;
  std::map<std::string, Answer> answers_;
  std::vector<std::string> requests_;
};

}  // namespace sw::testing
