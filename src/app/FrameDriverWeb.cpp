#include "app/FrameDriver.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/WindowLoop.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Keyboard.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/SettingsStore.h"
#include "platform/web/BrowserLinkBackend.h"

namespace sw {

namespace {

// What the page's frames run; it outlives main(), which returns once the loop is set.
struct Running {
  std::shared_ptr<FrameLoop> loop;
  std::shared_ptr<void> keep;
  std::function<int(int)> done;
  // The downloads' trace lines, for the page to compare with the desktop's ("downloads").
  std::vector<std::string> downloads;
  bool keyboardOpen = false;
};

// The page's one game, for its calls into it (sunnyward_page_query, sunnyward_keyboard_text),
// which come without a pointer of their own.
Running* running = nullptr;

// clang-format off
// Tells the page when the game's keyboard opens or closes, so that on a touch screen the
// page brings up the phone's own keyboard with a text field of its own.
EM_JS(void, sw_keyboard_changed, (int open, const char* text, int limit), {
  if (Module.onGameKeyboard) Module.onGameKeyboard(!!open, UTF8ToString(text), limit);
});
// clang-format on

void watchKeyboard() {
  const Keyboard* k = running->loop->engine().services().keyboard;
  const bool open = k && k->isOpen();
  if (open == running->keyboardOpen) return;
  running->keyboardOpen = open;
  sw_keyboard_changed(open, open ? k->text().c_str() : "", open ? k->characterLimit() : 0);
}

void onAnimationFrame(void*) {
  const bool going = running->loop->frame();
  if (going) {
    watchKeyboard();
    return;
  }
  emscripten_cancel_main_loop();
  const int code = running->done(running->loop->finish());
  std::fprintf(stderr, "sunnyward: the game ended with code %d\n", code);
  delete running;
  running = nullptr;
}

std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

std::string jsonText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out + "\"";
}

std::string pagePoint(const WindowBackend& window, Vec3 screen) {
  float x = 0, y = 0;
  window.screenToWindow(screen.x, screen.y, x, y);
  return "{\"x\":" + number(x) + ",\"y\":" + number(y) + "}";
}

// A box's centre and half sizes in page pixels.
std::string pageBox(const WindowBackend& window, const Camera& camera, const Rect& box) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  const Vec3 a = camera.worldToScreen(box.min()), b = camera.worldToScreen(box.max());
  window.screenToWindow(a.x, a.y, x0, y0);
  window.screenToWindow(b.x, b.y, x1, y1);
  return "{\"x\":" + number((x0 + x1) / 2) + ",\"y\":" + number((y0 + y1) / 2) + ",\"halfWidth\":" +
         number(std::abs(x1 - x0) / 2) + ",\"halfHeight\":" + number(std::abs(y1 - y0) / 2) + "}";
}

std::string answer(const std::string& question) {
  if (!running) return "{\"error\":\"the game is not running\"}";
  Engine& engine = running->loop->engine();
  if (question == "downloads") {
    std::string out = "{\"lines\":[";
    for (size_t i = 0; i < running->downloads.size(); ++i) out += (i ? "," : "") + running->downloads[i];
    return out + "]}";
  }
  if (question == "scene") return "{\"scene\":" + jsonText(engine.scenes().currentName()) + "}";
  if (question == "area") {
    // The game area in page pixels: where the game draws, bars aside.
    const Services& sv = engine.services();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    running->loop->window().screenToWindow(0, static_cast<float>(sv.screenHeight), x0, y0);
    running->loop->window().screenToWindow(static_cast<float>(sv.screenWidth), 0, x1, y1);
    return "{\"x\":" + number(x0) + ",\"y\":" + number(y0) + ",\"width\":" + number(x1 - x0) + ",\"height\":" +
           number(y1 - y0) + "}";
  }
  if (question.rfind("stored ", 0) == 0) {
    const std::string key = question.substr(7);
    const SettingsStore* store = engine.services().store;
    if (!store || !store->hasKey(key)) return "{\"value\":null}";
    const auto all = store->all();
    const auto& v = all.at(key);
    if (const int* n = std::get_if<int>(&v)) return "{\"value\":" + std::to_string(*n) + "}";
    return "{\"value\":" + jsonText(std::get<std::string>(v)) + "}";
  }
  Camera* camera = Camera::main(engine);
  if (question.rfind("world ", 0) == 0) {
    float x = 0, y = 0;
    if (std::sscanf(question.c_str() + 6, "%f %f", &x, &y) != 2) return "{\"error\":\"world X Y\"}";
    if (!camera) return "{\"error\":\"no main camera\"}";
    return pagePoint(running->loop->window(), camera->worldToScreen({x, y, 0}));
  }
  if (question.rfind("text ", 0) == 0) {
    const std::string target = question.substr(5);
    GameObject* o = target.find('/') != std::string::npos ? engine.findByPath(target) : engine.find(target);
    auto* words = o ? o->getComponent<TextMesh>() : nullptr;
    if (!words) return "{\"error\":" + jsonText("no active text named " + target) + "}";
    return "{\"text\":" + jsonText(words->text) + "}";
  }
  if (question.rfind("locate ", 0) == 0) {
    const std::string target = question.substr(7);
    GameObject* o = target.find('/') != std::string::npos ? engine.findByPath(target) : engine.find(target);
    if (!o) return "{\"error\":" + jsonText("no active object named " + target) + "}";
    auto* box = o->getComponent<BoxCollider>();
    if (!box) return "{\"error\":" + jsonText(target + " has no collider") + "}";
    if (!camera) return "{\"error\":\"no main camera\"}";
    return pageBox(running->loop->window(), *camera, box->worldBounds());
  }
  return "{\"error\":\"asks: scene, locate TARGET, world X Y, stored KEY, text TARGET, downloads\"}";
}

}  // namespace

std::unique_ptr<LinkBackend> hostLinkBackend(LogFn log) { return std::make_unique<BrowserLinkBackend>(std::move(log)); }

int driveFrames(std::shared_ptr<FrameLoop> loop, std::shared_ptr<void> keep, std::function<int(int)> done) {
  running = new Running{std::move(loop), std::move(keep), std::move(done), {}};
  running->loop->engine().trace().setSink([](const std::string& line) {
    if (running && running->downloads.size() < 2000 && line.find("\"kind\":\"http\"") != std::string::npos)
      running->downloads.push_back(line);
  });
  // 0 frames per second: the browser's own animation frames, paced by the display. Not an
  // endless loop either: main returns, and the runtime stays for the frames.
  emscripten_set_main_loop_arg(&onAnimationFrame, nullptr, 0, 0);
  return 0;
}

}  // namespace sw

/// The page's text field for the game's keyboard: its whole text, as typed so far (the
/// keyboard's own limit applies).
extern "C" EMSCRIPTEN_KEEPALIVE void sunnyward_keyboard_text(const char* text) {
  if (!sw::running || !text) return;
  sw::Keyboard* k = sw::running->loop->engine().services().keyboard;
  if (k && k->isOpen()) k->open(text, k->characterLimit());
}

/// The page's safe area: how far a notch, rounded corners or a home bar reach in from each
/// edge of the canvas, in its pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void sunnyward_safe_area(int left, int top, int right, int bottom) {
  if (!sw::running) return;
  sw::Services::Insets in;
  in.left = left;
  in.top = top;
  in.right = right;
  in.bottom = bottom;
  sw::running->loop->setSafeArea(in);
}

/// The page's questions to the running game (for its tests and the page itself): "scene",
/// "area" (the game area), "locate TARGET" (a collider's centre and half sizes), "world X Y", "stored KEY", "text TARGET", "downloads" (the http trace lines so far); answers
/// JSON, points in page pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sunnyward_page_query(const char* question) {
  static std::string last;
  last = sw::answer(question ? question : "");
  return last.c_str();
}
