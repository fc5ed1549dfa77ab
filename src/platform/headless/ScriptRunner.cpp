/*
 * Carries out a parsed script against a live engine, one command at a time, and reports how it
 * ended. `run` looks each word up in the command table and hands control to its handler, which
 * calls back into the runner to step, find objects or aim the pointer. Both early ends travel as
 * exceptions: `fail` and `checkQuit` write their trace line, then throw, and `run` turns the throw
 * into an outcome. `current_` is what lets `fail` name the script line, so it is set before the
 * word is looked up.
 */
#include "platform/headless/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/headless/NetClockHook.h"

namespace sw::headless {

ScriptRunner::ScriptRunner(Engine& engine, const ScriptCommands& commands) : engine_(engine), commands_(commands) {
  // The steps run as fast as the machine allows, so what comes from outside is tied to them.
  fixNetClock(engine_);
}

ScriptRunner::Outcome ScriptRunner::run(const Script& script) {
  try {
    checkQuit();  // a game that quit while booting runs no command
    for (const Command& c : script.commands) {
      current_ = &c;
      const ScriptCommand* spec = commands_.find(c.word);
      if (!spec) fail("unknown command \"" + c.word + "\"");
      try {
        spec->run(*this, c);
      } catch (const CommandError&) {
        // CommandError is itself a std::exception, so without this rethrow the last handler would
        // catch it and call `fail` again, writing a second `error` line.
        throw;
      } catch (const QuitSignal&) {
        throw;
      } catch (const std::exception& e) {
        // A service that refused (a store that cannot be written) ends the script like any
        // other command that could not be carried out.
        fail(e.what());
      }
      // Sees a quit asked for by a command that ran no step. After the last command it makes the
      // outcome Quit instead of Finished.
      checkQuit();
    }
  } catch (const CommandError&) {
    current_ = nullptr;
    return Outcome::Failed;
  } catch (const QuitSignal&) {
    current_ = nullptr;
    return Outcome::Quit;
  }
  current_ = nullptr;
  return Outcome::Finished;
}

void ScriptRunner::steps(int n) {
  for (int i = 0; i < n; ++i) {
    if (shots_) shots_->beforeStep(engine_);
    engine_.step();
    // Comes before `afterStep`, so the step in which the game quits gets no call to it.
    checkQuit();
    std::string error;
    if (shots_ && !shots_->afterStep(engine_, error)) fail(error);
  }
}

void ScriptRunner::checkQuit() {
  if (!engine_.services().quitRequested) return;
  // The flag lasts as long as the runner: a later check throws again but writes no second `quit`
  // line.
  if (!quitWritten_) {
    quitWritten_ = true;
    engine_.trace().emit("quit");
  }
  throw QuitSignal{};
}

void ScriptRunner::fail(const std::string& reason) {
  nlohmann::ordered_json fields;
  // The `line` field is written only while a command is current, and runWalkthrough picks its
  // failure message by that field.
  if (current_) {
    fields["text"] = "script line " + std::to_string(current_->line) + ": " + reason;
    fields["line"] = current_->line;
    fields["command"] = current_->source;
  } else {
    fields["text"] = reason;
  }
  engine_.trace().emit("error", fields);
  throw CommandError(reason);
}

GameObject& ScriptRunner::target(const Token& word) {
  const std::string& t = word.text;
  if (t.empty()) fail("an empty target");
  // The forms are tried in this order, so a name that starts with '@' or holds a '/' cannot be
  // reached as a plain name.
  if (t.front() == '@') {
    const std::string cls = t.substr(1);
    // Tells a misspelt class from a known one that no active object carries.
    if (!Registry::instance().find(cls)) fail("no component class \"" + cls + "\"");
    Component* c = engine_.findObjectOfType(cls);
    if (!c) fail("no active object carries a " + cls);
    return c->gameObject();
  }
  if (t.find('/') != std::string::npos) {
    GameObject* o = engine_.findByPath(t);
    if (!o) fail("no object at path \"" + t + "\"");
    return *o;
  }
  GameObject* o = engine_.find(t);
  if (!o) fail("no active object named \"" + t + "\"");
  return *o;
}

BoxCollider& ScriptRunner::collider(GameObject& object, const Token& word) {
  auto* box = object.getComponent<BoxCollider>();
  if (!box) fail("\"" + word.text + "\" has no BoxCollider");
  return *box;
}

Vec2 ScriptRunner::toScreen(Vec3 world) {
  Camera* cam = Camera::main(engine_);
  if (!cam) fail("no active main camera to aim the pointer with");
  const Vec3 s = cam->worldToScreen(world);
  return {s.x, s.y};
}

Vec2 ScriptRunner::colliderCentreOnScreen(GameObject& object, const Token& word) {
  return toScreen(collider(object, word).worldBounds().center);
}

double ScriptRunner::tidy(float value) {
  if (value == 0) return 0.0;  // no "-0.0" in the trace
  char buf[32];
  // Converts the float itself, not a widened double: 0.1f becomes the text "0.1", which strtod
  // then reads as the double 0.1.
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

namespace {

nlohmann::json vec(Vec3 v) {
  return nlohmann::json::array({ScriptRunner::tidy(v.x), ScriptRunner::tidy(v.y), ScriptRunner::tidy(v.z)});
}

nlohmann::json number(float v) {
  // JSON has no infinity or NaN, so these become null.
  if (!std::isfinite(v)) return nullptr;
  return ScriptRunner::tidy(v);
}

}  // namespace

nlohmann::ordered_json ScriptRunner::describe(const GameObject& o) {
  nlohmann::ordered_json s;
  s["name"] = o.name();
  s["active"] = o.activeSelf();
  s["activeInHierarchy"] = o.activeInHierarchy();
  s["position"] = vec(o.position());
  s["localPosition"] = vec(o.localPosition());
  s["scale"] = vec(o.localScale());
  s["rotation"] = number(o.rotation().zDeg());
  s["localRotation"] = number(o.localRotation().zDeg());
  const auto* sprite = o.getComponent<SpriteRenderer>();
  const auto* text = o.getComponent<TextMesh>();
  s["alpha"] = sprite ? number(sprite->alpha()) : nlohmann::json(nullptr);
  s["sprite"] = sprite ? nlohmann::json(sprite->sprite) : nlohmann::json(nullptr);
  s["text"] = text ? nlohmann::json(text->text) : nlohmann::json(nullptr);
  // A class that appears twice keeps both entries: the second is "Class#2".
  nlohmann::ordered_json comps = nlohmann::ordered_json::object();
  for (const Component* c : o.components()) {
    std::string key = c->className();
    // A third BoxCollider tries "BoxCollider", then "BoxCollider#2", and settles on
    // "BoxCollider#3".
    for (int n = 2; comps.contains(key); ++n) key = c->className() + "#" + std::to_string(n);
    comps[key] = c->enabled();
  }
  s["components"] = comps;
  s["children"] = o.childCount();
  return s;
}

}  // namespace sw::headless
