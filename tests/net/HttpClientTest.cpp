// Downloads through the engine's frame hook: what arrives, what is refused, and the limits.
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../support/EngineWorld.h"
#include "../support/LoopbackServer.h"

namespace sw {
namespace {

using testing::LoopbackServer;
using testing::stepUntil;
using Answer = LoopbackServer::Answer;
using Kind = Download::Kind;

// Waits for one download in a routine, as the game does, and notes where it resumed.
class HttpProbe : public Component {
 public:
  // Has to be set before Fetch is started, since the routine dereferences it without a check.
  std::shared_ptr<Download> download;
  bool resumed = false;
  // Starts as an id that stands for no thread, so the comparison with the test's thread can't
  // succeed unless Fetch really ran past its wait.
  std::thread::id resumedOn;
  uint64_t resumedFrame = 0;

  Routine Fetch() {
    co_await download->wait();
    resumed = true;
    resumedOn = std::this_thread::get_id();
    resumedFrame = engine().frame();
  }
  // The string is the name startCoroutine looks up, so it has to match the "Fetch" used in the
  // test.
  static void bind(Binder<HttpProbe>& b) { b.routine("Fetch", &HttpProbe::Fetch); }
};
SW_REGISTER_COMPONENT(HttpProbe);

class HttpClientTest : public ::testing::Test {
 protected:
  // Starts a download and steps the engine until it is done, because transfers move on only as
  // frames run. A wait that runs out is recorded as a failure with the address, but the handle is
  // still returned, so callers can print its error.
  std::shared_ptr<Download> fetch(HttpClient& http, const std::string& url, Kind kind) {
    auto d = http.get(url, kind);
    EXPECT_TRUE(stepUntil(engine, [&] { return d->done(); })) << url;
    return d;
  }

  // Declared before the engine so that it is destroyed after it. The clients are locals of the
  // test bodies and go before both.
  LoopbackServer server;
  Engine engine;
};

TEST_F(HttpClientTest, RoutineResumesOnTheMainThreadWithTheWholeDocument) {
  HttpClient http(engine);
  std::string doc = "[";
  for (int i = 0; i < 5000; ++i) doc += "{\"packageName\":\"com.a.b" + std::to_string(i) + "\"},";
  // Every entry is appended with a trailing comma, and the last one is overwritten to close the
  // array. The 5000 entries come to about 149 KB: well under the 1 MiB document limit, yet more
  // than one 64 KiB receive buffer holds.
  doc.back() = ']';
  server.set("/CustomCP.json", {200, doc, "application/json"});
  auto& probe = engine.addComponent<HttpProbe>(engine.createObject("probe"));
  probe.download = http.get(server.url("/CustomCP.json"), Kind::Document);
  probe.startCoroutine("Fetch");
  // No frame has been stepped since get(), so the routine can't have resumed yet, however fast the
  // loopback server answers.
  EXPECT_FALSE(probe.resumed) << "a download never finishes inside the call that starts it";
  ASSERT_TRUE(stepUntil(engine, [&] { return probe.resumed; }));
  EXPECT_EQ(probe.resumedOn, std::this_thread::get_id());
  EXPECT_TRUE(probe.download->ok()) << probe.download->error();
  EXPECT_EQ(probe.download->status(), 200);
  EXPECT_EQ(probe.download->text(), doc);
  // On a finished download, release() drops the bytes while the handle stays usable. On a running
  // one it cancels, which a later test covers.
  probe.download->release();
  EXPECT_TRUE(probe.download->text().empty());
  EXPECT_EQ(http.inFlight(), 0);
}

TEST_F(HttpClientTest, SizeTimeAndStatusLimitsFailLikeAnyFailedDownload) {
  HttpLimits limits;
  limits.timeoutMs = 400;  // the 15 s of the game, shortened so the test stays quick
  HttpClient http(engine, limits);
  // Exactly 1,048,576 bytes. The limit is inclusive: this size passes as a document and one byte
  // more is refused.
  const std::string mib(1u << 20, 'x');
  server.set("/exact.json", {200, mib});
  server.set("/over.json", {200, mib + "x"});
  Answer quiet{200, mib + "x"};
  quiet.sendLength = false;  // no Content-Length: the body itself has to be counted
  server.set("/over-unannounced.json", quiet);
  Answer liar{200, mib + "x"};
  liar.declaredLength = 10;  // says 10 bytes, sends more: curl stops at the promised size
  server.set("/liar.json", liar);
  server.set("/big.png", {200, std::string(8u << 20, 'p')});
  server.set("/bigger.png", {200, std::string((8u << 20) + 1, 'p')});
  Answer slow{200, "[]"};
  // Five times the 400 ms timeout, so the answer can't slip in before the client gives up.
  slow.stallMs = 2000;
  server.set("/slow.json", slow);
  // The error answers carry a body on purpose: the check for empty text below then shows that it
  // is thrown away.
  server.set("/gone.json", {404, "nope"});
  server.set("/broken.json", {500, "oops"});

  struct Case {
    const char* path;
    Kind kind;
    bool ok;
    const char* errorPart;
  };
  const Case cases[] = {
      {"/exact.json", Kind::Document, true, ""},
      {"/over.json", Kind::Document, false, "larger than the limit of 1 MiB"},
      {"/over-unannounced.json", Kind::Document, false, "larger than the limit of 1 MiB"},
      {"/big.png", Kind::Picture, true, ""},
      {"/over.json", Kind::Picture, true, ""},  // a picture may be larger than a document
      {"/bigger.png", Kind::Picture, false, "larger than the limit of 8 MiB"},
      {"/slow.json", Kind::Document, false, "no answer within"},
      {"/gone.json", Kind::Document, false, "HTTP status 404"},
      {"/broken.json", Kind::Document, false, "HTTP status 500"},
  };
  // All cases share one client, so a refused download must also leave it able to serve the next
  // one.
  for (const Case& c : cases) {
    auto d = fetch(http, server.url(c.path), c.kind);
    EXPECT_EQ(d->ok(), c.ok) << c.path << ": " << d->error();
    if (!c.ok) {
      EXPECT_NE(d->error().find(c.errorPart), std::string::npos) << c.path << ": " << d->error();
      EXPECT_TRUE(d->text().empty()) << c.path << ": a failed download keeps no bytes";
    }
  }
  // Kept out of the table because only the size is settled here: whether the download counts as ok
  // is left open, but no more than the 10 declared bytes may be kept.
  auto lied = fetch(http, server.url("/liar.json"), Kind::Document);
  EXPECT_LE(lied->text().size(), 10u);
  // The tests above shorten the timeout, so the defaults are pinned here on a fresh HttpLimits.
  EXPECT_EQ(HttpLimits{}.timeoutMs, 15000);
  EXPECT_EQ(HttpLimits{}.maxDocumentBytes, 1u << 20);
  EXPECT_EQ(HttpLimits{}.maxPictureBytes, 8u << 20);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreFetchedRedirectsIncluded) {
  HttpClient http(engine);
  for (const char* bad : {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)", "http://",
                          "http:///x", "http://127.0.0.1/a b", "gopher://127.0.0.1/", "127.0.0.1/CustomCP.json"}) {
    // A refused address is finished as soon as get() returns; no frame is stepped before done() is
    // checked.
    auto d = http.get(bad, Kind::Document);
    EXPECT_TRUE(d->done()) << bad;
    EXPECT_FALSE(d->ok()) << bad;
  }
  // The scheme is matched without regard to case. This only asks the check itself, so nothing is
  // sent to that host.
  EXPECT_TRUE(HttpClient::isAllowedUrl("HTTPS://example.org/CustomCP.json"));
  server.set("/doc.json", {200, "[1]"});
  Answer toHttp{302, ""};
  toHttp.location = server.url("/doc.json");
  server.set("/moved.json", toHttp);
  Answer toFile{302, ""};
  toFile.location = "file:///etc/hostname";
  server.set("/sneaky.json", toFile);
  // Redirects to itself, so only a cap on the number of redirects can end this download.
  Answer loop{302, ""};
  loop.location = server.url("/loop.json");
  server.set("/loop.json", loop);

  auto moved = fetch(http, server.url("/moved.json"), Kind::Document);
  EXPECT_TRUE(moved->ok()) << moved->error();
  EXPECT_EQ(moved->text(), "[1]");
  auto sneaky = fetch(http, server.url("/sneaky.json"), Kind::Document);
  EXPECT_FALSE(sneaky->ok());
  EXPECT_NE(sneaky->error().find("not an http or https address (after a redirect)"), std::string::npos) << sneaky->error();
  EXPECT_TRUE(sneaky->text().empty());
  auto looping = fetch(http, server.url("/loop.json"), Kind::Document);
  EXPECT_FALSE(looping->ok());
  EXPECT_NE(looping->error().find("redirects"), std::string::npos) << looping->error();
  // The file address must not be turned into a request to the server either: none of the paths
  // served here contains "etc".
  for (const auto& p : server.requests()) EXPECT_EQ(p.find("etc"), std::string::npos);
}

// A server that answers one connection with fixed bytes, whatever they are: for answers no
// HTTP server library would send.
class RawServer {
 public:
  // Port 0 lets the system pick a free port, and getsockname reads back which one. The socket is
  // already listening when the constructor returns, so a client may connect before the thread
  // reaches accept.
  explicit RawServer(std::string reply) : reply_(std::move(reply)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(fd_, 1) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      ADD_FAILURE() << "no loopback socket";
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      // The request is read before replying because closing a socket with unread input can reset
      // the connection and lose the reply. MSG_NOSIGNAL turns a client that hangs up early, as
      // with the oversized header, into a failed send instead of a SIGPIPE that would end the test
      // program.
      char buf[4096];
      (void)!recv(c, buf, sizeof buf, 0);
      (void)!send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      close(c);
    });
  }
  ~RawServer() {
    // Wakes a thread still blocked in accept, which then returns a negative value and leaves;
    // without it join would hang if no client ever connected. The descriptor is closed only after
    // the join, so the thread never uses a number that has been given away.
    shutdown(fd_, SHUT_RDWR);
    thread_.join();
    close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x.json"; }

 private:
  std::string reply_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(HttpClientTest, BrokenAnswersAreNamedForWhatTheyAre) {
  HttpClient http(engine);
  struct Case {
    const char* name;
    std::string reply;
    const char* errorPart;
  } cases[] = {
      {"bad status line", "HTTP/1.1 abc\r\n\r\n[]", "not an HTTP answer"},
      {"not HTTP at all", "SSH-2.0-OpenSSH\r\n", "not an HTTP answer"},
      {"a 200 KB header", "HTTP/1.1 200 OK\r\nX-Big: " + std::string(200000, 'a') + "\r\nContent-Length: 2\r\n\r\n[]",
       "a header of the answer is too large to read"},
  };
  for (const Case& c : cases) {
    // A new server for each case, since each one answers a single connection.
    RawServer raw(c.reply);
    auto d = fetch(http, raw.url(), Kind::Document);
    EXPECT_FALSE(d->ok()) << c.name;
    EXPECT_NE(d->error().find(c.errorPart), std::string::npos) << c.name << ": " << d->error();
    EXPECT_EQ(d->error().find("redirect"), std::string::npos) << c.name << ": " << d->error();
  }
}

TEST_F(HttpClientTest, RequestsBeyondTheInFlightLimitWaitTheirTurn) {
  HttpLimits limits;
  limits.maxInFlight = 1;
  HttpClient http(engine, limits);
  Answer slowish{200, "[]"};
  slowish.stallMs = 100;
  server.set("/a.json", slowish);
  server.set("/b.json", slowish);
  server.set("/c.json", slowish);
  auto a = http.get(server.url("/a.json"), Kind::Document);
  auto b = http.get(server.url("/b.json"), Kind::Document);
  auto c = http.get(server.url("/c.json"), Kind::Document);
  // get() starts the first request at once and queues the other two, before any frame has run.
  EXPECT_EQ(http.inFlight(), 1);
  EXPECT_EQ(http.queued(), 2);
  ASSERT_TRUE(stepUntil(engine, [&] { return a->done() && b->done() && c->done(); }));
  EXPECT_TRUE(a->ok() && b->ok() && c->ok());
  // The limit is checked from both ends: the client's own count and the number of requests the
  // server saw at the same time. The list below also fixes the order as first come, first served.
  EXPECT_EQ(http.peakInFlight(), 1);
  EXPECT_EQ(server.peakConcurrent(), 1);
  EXPECT_EQ(server.requests(), (std::vector<std::string>{"/a.json", "/b.json", "/c.json"}));
}

TEST_F(HttpClientTest, ReleasingOrDroppingARunningDownloadCancelsIt) {
  HttpClient http(engine);
  Answer slow{200, "[]"};
  slow.stallMs = 3000;
  server.set("/slow.json", slow);
  auto held = http.get(server.url("/slow.json"), Kind::Document);
  http.get(server.url("/slow.json"), Kind::Document);  // nobody keeps this one: dropped at once
  // Waits until a request has reached the server, so that release() hits a running transfer. Only
  // the held download may then be in flight.
  ASSERT_TRUE(stepUntil(engine, [&] { return server.requestCount() >= 1; }));
  EXPECT_EQ(http.inFlight(), 1);
  held->release();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(stepUntil(engine, [&] { return http.inFlight() == 0; }, 2));
  // Half of the 3000 ms stall: a client that merely waited for the answer would be too late.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  EXPECT_TRUE(held->done());
  EXPECT_EQ(held->error(), "cancelled");
}

TEST_F(HttpClientTest, ABigBodyArrivesOverSeveralPollsAndAlwaysMovesOn) {
  // With no time at all for taking bytes in, each poll still takes one chunk: the download
  // finishes, over many polls, instead of stalling.
  HttpLimits limits;
  limits.pollBudget = std::chrono::microseconds(0);
  HttpClient http(engine, limits);
  // Twice the document limit, so it has to be fetched as a picture.
  const std::string body(2u << 20, 'b');
  server.set("/big.png", {200, body});
  auto d = http.get(server.url("/big.png"), Kind::Picture);
  int polls = 0;
  ASSERT_TRUE(stepUntil(engine, [&] {
    ++polls;
    return d->done();
  }));
  EXPECT_TRUE(d->ok()) << d->error();
  EXPECT_EQ(d->text().size(), body.size());
  // 2 MiB in pieces of 64 KiB is 32 chunks, so 16 leaves room for polls that take in more than
  // one.
  EXPECT_GT(polls, 16) << "2 MiB cannot arrive in a few polls through a 64 KiB receive buffer";
}

TEST_F(HttpClientTest, AClientThatIsGoneLeavesTheFrameHookHarmless) {
  auto http = std::make_unique<HttpClient>(engine);
  server.set("/doc.json", {200, "[]"});
  auto d = http->get(server.url("/doc.json"), Kind::Document);
  // Destroying the client finishes its open downloads as failed, without a frame being stepped.
  // The handle is shared, so it can still be asked afterwards.
  http.reset();
  EXPECT_TRUE(d->done());
  EXPECT_FALSE(d->ok());
  engine.step();  // the hook of the gone client runs and does nothing
}

}  // namespace
}  // namespace sw
