#include "platform/sdl/SessionRecorder.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <variant>

#include <fcntl.h>
#include <unistd.h>

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/headless/ScriptParser.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/SettingsStore.h"

namespace sw::sdl {

namespace {

constexpr double kMaxCoordinate = 1e6;  // what the runner's `down` and `move` accept

float readBack(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::open(const std::filesystem::path& file, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write the recording " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<SessionRecorder>(new SessionRecorder(fd, file));
}

SessionRecorder::~SessionRecorder() {
  if (fd_ >= 0) ::close(fd_);
}

std::string SessionRecorder::quote(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

std::string SessionRecorder::coordinate(float value) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string text(buf, r.ptr);
  // The runner reads a double and narrows it; where that lands on another float, the
  // double's own shortest form is exact.
  if (readBack(text) != value) {
    const auto d = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value));
    text.assign(buf, d.ptr);
  }
  return text;
}

void SessionRecorder::begin(Engine& engine) {
  engine_ = &engine;
  write(std::string(headless::kRecordingHeader));
  if (const SettingsStore* store = engine.services().store) {
    for (const auto& [key, value] : store->all()) {
      const int* number = std::get_if<int>(&value);
      write("pref " + quote(key) + " " + (number ? std::to_string(*number) : quote(std::get<std::string>(value))));
    }
  }
  SceneManager& scenes = engine.scenes();
  const std::string name = scenes.currentName();
  write("scene " + quote(name));
  // As the replay's `scene` line: asked for now, loaded at the end of the coming step.
  scenes.loadScene(name);
  commandStep_ = true;
}

void SessionRecorder::push(Event e) {
  // Moves waiting behind each other only tell where the pointer ended up.
  if (e.kind == Kind::Move && !queue_.empty() && queue_.back().kind == Kind::Move) {
    queue_.back().screen = e.screen;
    return;
  }
  queue_.push_back(std::move(e));
}

void SessionRecorder::pointerDown(Vec2 screen) { push({Kind::Down, screen, {}}); }
void SessionRecorder::pointerMove(Vec2 screen) { push({Kind::Move, screen, {}}); }
void SessionRecorder::pointerUp() { push({Kind::Up, {}, {}}); }
void SessionRecorder::pressBack() { push({Kind::Back, {}, {}}); }
void SessionRecorder::type(std::string_view text) {
  if (!text.empty()) push({Kind::Type, {}, std::string(text)});
}

bool SessionRecorder::aim(Engine& engine, const char* word, Vec2 screen, Vec2& aimed) {
  const Camera* cam = Camera::main(engine);
  if (!cam) return false;  // the runner could not aim it either: the game does not get it
  const Vec3 world = cam->screenToWorld({screen.x, screen.y, 0});
  if (!std::isfinite(world.x) || !std::isfinite(world.y) || std::abs(world.x) > kMaxCoordinate ||
      std::abs(world.y) > kMaxCoordinate)
    return false;
  const std::string x = coordinate(world.x), y = coordinate(world.y);
  const Vec3 s = cam->worldToScreen({readBack(x), readBack(y), 0});
  aimed = {s.x, s.y};
  flushFrames();
  write(std::string(word) + " " + x + " " + y);
  return true;
}

void SessionRecorder::beforeStep(Engine& engine) {
  if (commandStep_) return;  // the scene line's step
  PointerInput& input = engine.input();
  while (!queue_.empty()) {
    Event e = std::move(queue_.front());
    queue_.pop_front();
    switch (e.kind) {
      case Kind::Type:
        // Between steps, as the runner types; text for a keyboard that has closed meanwhile
        // is lost, in play and in the replay alike.
        if (Keyboard* kb = engine.services().keyboard; kb && kb->isOpen()) {
          flushFrames();
          write("type " + quote(e.text));
          kb->type(e.text);
        }
        continue;
      case Kind::Down: {
        Vec2 at;
        if (input.isDown() || !aim(engine, "down", e.screen, at)) continue;
        input.pointerDown(at);
        break;
      }
      case Kind::Move: {
        Vec2 at;
        if (!aim(engine, "move", e.screen, at)) continue;
        input.pointerMove(at);
        break;
      }
      case Kind::Up:
        if (!input.isDown()) continue;  // its down could not be aimed
        flushFrames();
        write("up");
        input.pointerUp();
        break;
      case Kind::Back:
        flushFrames();
        write("back");
        input.pressBack();
        break;
    }
    commandStep_ = true;
    return;
  }
}

void SessionRecorder::afterStep() {
  if (commandStep_) {
    commandStep_ = false;
    return;
  }
  if (++idle_ >= kFramesPerLine) flushFrames();
}

void SessionRecorder::gameArea(int width, int height) {
  if (width == areaW_ && height == areaH_) return;
  areaW_ = width;
  areaH_ = height;
  flushFrames();
  write("# game area " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
}

void SessionRecorder::finish() {
  if (fd_ < 0) return;
  flushFrames();
  // The replay requires this line: a file without it was cut off.
  write(std::string(headless::kRecordingEnd));
  ::close(fd_);
  fd_ = -1;
}

void SessionRecorder::flushFrames() {
  if (idle_ == 0) return;
  const int n = idle_;
  idle_ = 0;
  write("frames " + std::to_string(n));
}

void SessionRecorder::write(const std::string& line) {
  if (fd_ < 0) return;
  const std::string text = line + "\n";
  const off_t start = ::lseek(fd_, 0, SEEK_CUR);
  // One write a line: a crash between lines leaves whole lines only.
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (done == text.size()) return;
  // A full disk: the part of the line that got out is taken back, the recording ends there.
  const std::string reason = std::strerror(errno);
  if (start >= 0 && ::ftruncate(fd_, start) != 0) {
    // Nothing more to do: the file ends in a cut line, which the replay reports.
  }
  ::close(fd_);
  fd_ = -1;
  if (engine_) engine_->log("record: the recording " + file_.string() + " stopped here: " + reason);
}

}  // namespace sw::sdl
