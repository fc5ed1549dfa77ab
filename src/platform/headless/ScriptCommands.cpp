/*
 * Supplies the standard script commands and the table that holds them. Each entry pairs a check,
 * which sees only the words of the line, with a handler that acts on the engine through
 * ScriptRunner. The two are coupled: handlers index arguments and dereference parse results
 * untested because the check has accepted them, so loosening a check means revisiting its handler.
 * Handlers also rely on ScriptRunner::fail not returning, since the lines after it use what was
 * just found missing. Pointer commands change the input state first and then run steps, which lets
 * the game see press, move and release separately.
 */
#include "platform/headless/ScriptCommands.h"

#include <cmath>
#include <filesystem>

#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/headless/SessionFields.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/SettingsStore.h"

namespace sw::headless {

namespace {

// World coordinates a script may name; the ward is a few units across.
constexpr double kMaxCoordinate = 1e6;

using Args = std::vector<Token>;

// --- argument checks ------------------------------------------------------------------------

std::string count(const Args& a, size_t n) {
  // Empty when the number fits, like the other checks here, so callers can pass the result
  // straight on. Three words where one is wanted give "takes 1 argument, got 3".
  if (a.size() == n) return {};
  if (n == 0) return "takes no arguments";
  return "takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments") + ", got " + std::to_string(a.size());
}

std::string stepCount(const Token& t, int min) {
  const auto n = parseInt(t.text);
  // parseInt answers nothing both for text that is no number and for one too large for an int.
  // This test tells them apart for the message: 99999999999 gets the step limit, 12x gets "is not
  // a whole number of steps".
  const bool digits = !t.text.empty() && t.text.find_first_not_of("+0123456789") == std::string::npos &&
                      t.text.find('+', 1) == std::string::npos;
  if (!t.quoted && !n && digits)  // too large for a number of steps at all
    return "\"" + t.text + "\": at most " + std::to_string(ScriptRunner::kMaxSteps) + " steps";
  if (t.quoted || !n) return "\"" + t.text + "\" is not a whole number of steps";
  if (*n < min) return "needs at least " + std::to_string(min) + " step" + (min == 1 ? "" : "s");
  if (*n > ScriptRunner::kMaxSteps) return "at most " + std::to_string(ScriptRunner::kMaxSteps) + " steps";
  return {};
}

std::string worldPoint(const Args& a) {
  if (auto bad = count(a, 2); !bad.empty()) return bad;
  for (const Token& t : a) {
    const auto v = parseNumber(t.text);
    if (t.quoted || !v) return "\"" + t.text + "\" is not a number";
    // Checked before it becomes a float, where a larger value is undefined.
    if (std::abs(*v) > kMaxCoordinate)
      return "\"" + t.text + "\" is outside -" + std::to_string(static_cast<int>(kMaxCoordinate)) + ".." +
             std::to_string(static_cast<int>(kMaxCoordinate));
  }
  return {};
}

// "A to B [frames N]" and "A over B [frames N]".
std::string twoTargets(const Args& a, const char* link, int minSteps) {
  // Three words are "A to B", five are "A to B frames 20". The targets therefore sit at 0 and 2
  // and the count at 4, the positions runDrag and runRub read.
  if (a.size() != 3 && a.size() != 5) return "takes two targets";
  if (a[1].quoted || a[1].text != link) return std::string("the second word must be \"") + link + "\"";
  if (a.size() == 5) {
    if (a[3].quoted || a[3].text != "frames") return "the fourth word must be \"frames\"";
    return stepCount(a[4], minSteps);
  }
  return {};
}

// Shared by `session` and `remote`, whose handlers dereference parseLiteral on the second word.
// Only the key's emptiness is tested here; whether the key is known is left to the handler's
// target.
std::string keyValue(const Args& a) {
  if (auto bad = count(a, 2); !bad.empty()) return bad;
  if (a[0].text.empty()) return "the key is empty";
  if (!parseLiteral(a[1])) return "\"" + a[1].text + "\" is not a value (a number, true, false, null or a quoted text)";
  return {};
}

// --- handlers -----------------------------------------------------------------------------

void requirePointer(ScriptRunner& r, bool down) {
  // `down` is the state the caller needs. Commands that press ask for false, so a press never
  // lands on top of one a script has left held; `up` asks for true.
  if (r.engine().input().isDown() != down)
    r.fail(down ? "the pointer is not down" : "the pointer is already down (release it with up)");
}

Vec2 worldArg(ScriptRunner& r, const Command& c) {
  // The casts to float are in range because worldPoint has limited both values. The point is taken
  // at z = 0 and converted to the screen position that PointerInput is given.
  return r.toScreen({static_cast<float>(*parseNumber(c.args[0].text)), static_cast<float>(*parseNumber(c.args[1].text)), 0});
}

int stepsArg(const Command& c, size_t index, int fallback) {
  // `index` is where the optional count would stand; without it the fallback applies. The count
  // was parsed once already by stepCount.
  return c.args.size() > index ? *parseInt(c.args[index].text) : fallback;
}

// Accepts a build index or a name, works out the name to expect, and compares it with the current
// scene after the load. Quoting decides the reading: 2 is an index, "2" is a scene name.
void runScene(ScriptRunner& r, const Command& c) {
  SceneManager& scenes = r.engine().scenes();
  const std::string& want = c.args[0].text;
  std::string name = want;
  if (const auto index = parseInt(want); index && !c.args[0].quoted) {
    if (*index < 0 || *index >= static_cast<int>(scenes.buildOrder().size()))
      r.fail("no scene at build index " + want);
    name = scenes.buildOrder()[static_cast<size_t>(*index)];
  } else {
    // The name becomes part of a file path below, so separators, "." and ".." are refused to keep
    // it a single file name inside the scenes folder. A scene outside the build order is still
    // accepted if its json file exists there.
    const bool plain = want.find_first_of("/\\") == std::string::npos && want != "." && want != "..";
    if (!plain || (scenes.indexOf(want) < 0 &&
                   !std::filesystem::exists(scenes.assetRoot() / "scenes" / (want + ".json"))))
      r.fail("no scene \"" + want + "\"");
  }
  if (const auto index = parseInt(want); index && !c.args[0].quoted) scenes.loadScene(*index);
  else scenes.loadScene(want);
  // The load happens at the end of the step, as when the game asks for it.
  r.steps(1);
  if (scenes.currentName() != name) r.fail("scene \"" + name + "\" could not be loaded");
}

void runTap(ScriptRunner& r, const Command& c) {
  requirePointer(r, false);
  // The target is resolved before the press, so a missing one fails with the pointer still up.
  const Vec2 at = r.colliderCentreOnScreen(r.target(c.args[0]), c.args[0]);
  PointerInput& in = r.engine().input();
  in.pointerDown(at);
  // Press and release each get a step; without this one the pointer would be up again before the
  // game ran.
  r.steps(1);
  in.pointerUp();
  r.steps(1);
}

// Presses on the first target, moves in a straight line to the second and releases, taking n + 3
// steps in all. Both end points are measured once before the press, so a target that moves during
// the drag is not followed.
void runDrag(ScriptRunner& r, const Command& c) {
  requirePointer(r, false);
  GameObject& from = r.target(c.args[0]);
  GameObject& to = r.target(c.args[2]);
  const Vec2 a = r.colliderCentreOnScreen(from, c.args[0]);
  const Vec2 b = r.colliderCentreOnScreen(to, c.args[2]);
  const int n = stepsArg(c, 4, ScriptRunner::kDragSteps);
  PointerInput& in = r.engine().input();
  in.pointerDown(a);
  r.steps(1);
  for (int i = 1; i <= n; ++i) {
    // Starts at 1/n rather than 0 because the press already covered the start. With n = 4 the
    // fractions are 0.25, 0.5, 0.75 and 1, so the last move reaches the second target.
    const float f = static_cast<float>(i) / static_cast<float>(n);
    in.pointerMove({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
    r.steps(1);
  }
  // One step at rest on the destination before the release.
  r.steps(1);
  in.pointerUp();
  r.steps(1);
}

// Back and forth along x within the target's bounds, a triangle wave from its centre.
float rubOffset(int step) {
  // p is the position within one period, from 0 up to but not including 1. The offset is 0 at p =
  // 0, 1 at 0.25, 0 at 0.5 and -1 at 0.75, then climbs back to 0, so the pieces join without a
  // jump.
  const float p = static_cast<float>(step % ScriptRunner::kRubPeriod) / ScriptRunner::kRubPeriod;
  if (p < 0.25f) return 4 * p;
  if (p < 0.75f) return 2 - 4 * p;
  return 4 * p - 4;
}

// Presses on the tool, jumps to the centre of the area and sweeps sideways around it, then
// releases: n + 3 steps in all. The screen positions are fixed before the press, as in runDrag.
void runRub(ScriptRunner& r, const Command& c) {
  requirePointer(r, false);
  GameObject& tool = r.target(c.args[0]);
  GameObject& area = r.target(c.args[2]);
  const Vec2 a = r.colliderCentreOnScreen(tool, c.args[0]);
  const Rect bounds = r.collider(area, c.args[2]).worldBounds();
  const Vec2 centre = r.toScreen(bounds.center);
  const Vec2 edge = r.toScreen(bounds.center + Vec3{bounds.extents.x, 0, 0});
  // Stay inside the box: the finger turns a little before the edge.
  const float reach = 0.8f * (edge.x - centre.x);
  const int n = stepsArg(c, 4, ScriptRunner::kRubSteps);
  PointerInput& in = r.engine().input();
  in.pointerDown(a);
  r.steps(1);
  in.pointerMove(centre);
  r.steps(1);
  for (int i = 1; i <= n; ++i) {
    in.pointerMove({centre.x + reach * rubOffset(i), centre.y});
    r.steps(1);
  }
  in.pointerUp();
  r.steps(1);
}

void runPref(ScriptRunner& r, const Command& c) {
  SettingsStore* store = r.engine().services().store;
  if (!store) r.fail("no stored settings in this run");
  // Quoting picks the stored type: 5 is written as an integer, "5" as text. The check admits
  // nothing unquoted but an int, so parseInt has a value here.
  if (c.args[1].quoted) store->setString(c.args[0].text, c.args[1].text);
  else store->setInt(c.args[0].text, *parseInt(c.args[1].text));
}

void runPrefs(ScriptRunner& r, const Command&) {
  SettingsStore* store = r.engine().services().store;
  if (!store) r.fail("no stored settings in this run");
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  // The store's keys come sorted and unique, so they are appended as they are: inserting by
  // key searches the ordered object from the start each time, quadratic in the keys.
  auto& list = values.get_ref<nlohmann::ordered_json::object_t&>();
  using Pairs = nlohmann::ordered_json::object_t::Container;
  const auto all = store->all();
  static_cast<Pairs&>(list).reserve(all.size());
  for (const auto& [key, value] : all) {
    // Text is the only alternative expected besides int; std::get throws if the variant ever holds
    // something else.
    if (const int* i = std::get_if<int>(&value)) static_cast<Pairs&>(list).emplace_back(key, *i);
    else static_cast<Pairs&>(list).emplace_back(key, std::get<std::string>(value));
  }
  r.engine().trace().emit("prefs", {{"values", values}});
}

void runSession(ScriptRunner& r, const Command& c) {
  std::string error;
  // `set` fills in `error` when it refuses the field or value, and that text becomes the script's
  // failure message.
  if (!SessionFields::instance().set(r.engine(), c.args[0].text, *parseLiteral(c.args[1]), error)) r.fail(error);
}

void runRemote(ScriptRunner& r, const Command& c) {
  RemoteSettings* remote = r.engine().services().remote;
  if (!remote) r.fail("no remote settings in this run");
  remote->set(c.args[0].text, *parseLiteral(c.args[1]));
}

void runType(ScriptRunner& r, const Command& c) {
  Keyboard* kb = r.engine().services().keyboard;
  if (!kb) r.fail("no keyboard in this run");
  if (!kb->isOpen()) r.fail("the keyboard is not open");
  // A single quoted word is typed with its escapes resolved. Otherwise the raw rest of the line is
  // used, because joining the words again would lose the spacing: two spaces between words are
  // typed as two.
  kb->type(c.args.size() == 1 && c.args[0].quoted ? c.args[0].text : c.rest);
}

void runDump(ScriptRunner& r, const Command& c) {
  GameObject& o = r.target(c.args[0]);
  nlohmann::ordered_json fields;
  // Written first so that the record opens with the target as the script named it; the described
  // fields follow in their own order.
  fields["target"] = c.args[0].text;
  const nlohmann::ordered_json state = ScriptRunner::describe(o);
  for (auto it = state.begin(); it != state.end(); ++it) fields[it.key()] = it.value();
  r.engine().trace().emit("state", fields);
}

void runCall(ScriptRunner& r, const Command& c) {
  GameObject& o = r.target(c.args[0]);
  // Stays a default ObjectRef when the script names no argument.
  ObjectRef arg;
  if (c.args.size() == 3) arg = r.target(c.args[2]).ref();
  const std::string& method = c.args[1].text;
  bool any = false;
  // Looks for the method before sending, so a misspelt name fails the script with a message. One
  // component having it is enough.
  for (const Component* comp : o.components())
    if (comp->classInfo().method(method)) any = true;
  if (!any) r.fail("no component of \"" + c.args[0].text + "\" has a method " + method);
  r.engine().sendMessage(o, method, arg);
}

ScriptCommand simple(std::string usage, size_t args, void (*run)(ScriptRunner&, const Command&)) {
  // `args` is captured by value because the check outlives this call, stored in the table.
  return {std::move(usage), [args](const Args& a) { return count(a, args); }, run};
}

// Registers the standard words. The results of add are ignored, so a word repeated here would
// silently keep its first entry.
void addStandard(ScriptCommands& t) {
  t.add("scene", simple("scene NAME|INDEX", 1, runScene));
  t.add("wait", {"wait SECONDS",
                 [](const Args& a) -> std::string {
                   if (auto bad = count(a, 1); !bad.empty()) return bad;
                   const auto s = parseNumber(a[0].text);
                   if (a[0].quoted || !s) return "\"" + a[0].text + "\" is not a number of seconds";
                   if (*s < 0) return "cannot wait a negative time";
                   // Compared before rounding: a huge number rounds to nothing useful.
                   if (*s * 60 > ScriptRunner::kMaxSteps) return "\"" + a[0].text + "\": at most 3600 seconds";
                   return {};
                 },
                 [](ScriptRunner& r, const Command& c) {
                   // A second is 60 steps, rounded to the nearest: 0.5 gives 30, 0.01 gives 1 and
                   // 0.005 gives none.
                   r.steps(static_cast<int>(std::llround(*parseNumber(c.args[0].text) * 60)));
                 }});
  t.add("frames", {"frames N",
                   [](const Args& a) -> std::string {
                     if (auto bad = count(a, 1); !bad.empty()) return bad;
                     // Zero is allowed here, unlike for drag and rub.
                     return stepCount(a[0], 0);
                   },
                   [](ScriptRunner& r, const Command& c) { r.steps(*parseInt(c.args[0].text)); }});
  t.add("tap", simple("tap TARGET", 1, runTap));
  // At least one step, because with none the loop in runDrag would not run and the pointer would
  // be released where it was pressed.
  t.add("drag", {"drag TARGET to TARGET [frames N]", [](const Args& a) { return twoTargets(a, "to", 1); }, runDrag});
  t.add("rub", {"rub TARGET over TARGET [frames N]", [](const Args& a) { return twoTargets(a, "over", 1); }, runRub});
  t.add("down", {"down X Y", worldPoint, [](ScriptRunner& r, const Command& c) {
                   requirePointer(r, false);
                   r.engine().input().pointerDown(worldArg(r, c));
                   r.steps(1);
                 }});
  // No requirePointer here: a move is accepted with the pointer up or down.
  t.add("move", {"move X Y", worldPoint, [](ScriptRunner& r, const Command& c) {
                   r.engine().input().pointerMove(worldArg(r, c));
                   r.steps(1);
                 }});
  t.add("up", simple("up", 0, [](ScriptRunner& r, const Command&) {
          requirePointer(r, true);
          r.engine().input().pointerUp();
          r.steps(1);
        }));
  t.add("back", simple("back", 0, [](ScriptRunner& r, const Command&) {
          r.engine().input().pressBack();
          r.steps(1);
        }));
  t.add("type", {"type TEXT",
                 [](const Args& a) -> std::string {
                   if (a.empty()) return "needs the text to type";
                   for (const Token& w : a)
                     if (w.quoted && a.size() > 1) return "a quoted text must be the only word";
                   return {};
                 },
                 runType});
  // Stricter than keyValue, which would also let through true, null or 2.5; runPref can store only
  // an int or text.
  t.add("pref", {"pref KEY VALUE",
                 [](const Args& a) -> std::string {
                   if (auto bad = count(a, 2); !bad.empty()) return bad;
                   if (a[0].text.empty()) return "the key is empty";
                   if (!a[1].quoted && !parseInt(a[1].text))
                     return "\"" + a[1].text + "\" is neither a 32-bit whole number nor a quoted text";
                   return {};
                 },
                 runPref});
  t.add("session", {"session FIELD VALUE", keyValue, runSession});
  t.add("remote", {"remote KEY VALUE", keyValue, runRemote});
  // `online` and `offline` only set the flag and run no step, so the game can first notice it in
  // the steps of a later command.
  t.add("online", simple("online", 0, [](ScriptRunner& r, const Command&) { r.engine().services().internetReachable = true; }));
  t.add("offline", simple("offline", 0, [](ScriptRunner& r, const Command&) { r.engine().services().internetReachable = false; }));
  t.add("dump", simple("dump TARGET", 1, runDump));
  t.add("prefs", simple("prefs", 0, runPrefs));
  t.add("call", {"call TARGET METHOD [ARG]",
                 [](const Args& a) -> std::string {
                   if (a.size() != 2 && a.size() != 3) return "takes a target, a method and maybe an argument target";
                   if (a[1].text.empty()) return "the method name is empty";
                   return {};
                 },
                 runCall});
}

}  // namespace

ScriptCommands& ScriptCommands::instance() {
  // Built on the first call, so a module adding its command from a static initializer finds the
  // table ready whatever order the source files are initialized in. The standard words are already
  // taken by then and cannot be replaced.
  static ScriptCommands table = standard();
  return table;
}

ScriptCommands ScriptCommands::standard() {
  ScriptCommands t;
  addStandard(t);
  return t;
}

bool ScriptCommands::add(std::string word, ScriptCommand command) {
  // A handler is required but a check is not; parseScript skips a missing one.
  if (word.empty() || !command.run || commands_.count(word)) return false;
  commands_.emplace(std::move(word), std::move(command));
  return true;
}

const ScriptCommand* ScriptCommands::find(std::string_view word) const {
  // The transparent comparator std::less<> allows a lookup by string_view without building a
  // string. Map nodes do not move, so the pointer handed out survives later additions.
  const auto it = commands_.find(word);
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptCommands::words() const {
  std::vector<std::string> out;
  for (const auto& [w, c] : commands_) out.push_back(w);
  return out;
}

}  // namespace sw::headless
