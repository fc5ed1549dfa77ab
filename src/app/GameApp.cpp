/*
 * Starts and stops the game around one engine. The constructor only stores the options; boot()
 * fills in missing paths, opens the services, lends them to the engine as raw pointers and loads
 * the first scene last, when the services are in place. The objects themselves belong to Impl, so
 * shutdown() can clear the pointers first and then close the store and the analytics. Backends
 * handed over before boot() wait in Impl until it takes them up.
 */
#include "app/GameApp.h"

#include <cstdlib>
#include <random>
#include <system_error>

#include "platform/ads/AdNetwork.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/net/HttpClient.h"
#include "platform/headless/TraceHooks.h"
#include "platform/input/Keyboard.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/GameConfig.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/SettingsStore.h"

namespace sw {

namespace fs = std::filesystem;

// Members are destroyed in reverse order, so http and ads go before the settings, the store and
// the audio. GameApp declares impl_ after engine_, so what is left here goes before the engine
// does.
struct GameApp::Impl {
  std::unique_ptr<AudioBackend> audio;
  // Holds the backend from setLinkBackend() until boot() moves it into the LinkOpener; null means
  // the recording one is used.
  std::unique_ptr<LinkBackend> pendingLinks;
  GameConfig config;
  SettingsStore store;
  std::unique_ptr<AnalyticsLog> analytics;
  RemoteSettings remote;
  std::unique_ptr<LinkOpener> links;
  Keyboard keyboard;
  std::unique_ptr<AdNetwork> ads;
  std::unique_ptr<HttpClient> http;
  bool booted = false;
};

namespace {

// The analytics session id only goes into the analytics file, never into the trace, so a
// random one does not cost the trace its determinism.
std::string newSessionId() {
  // Two 32-bit draws make one 64-bit seed, the first in the upper half.
  std::random_device rd;
  std::mt19937_64 gen((uint64_t(rd()) << 32) ^ rd());
  static const char* hex = "0123456789abcdef";
  std::string id;
  // Sixteen hex digits use up the 64 bits, lowest four first: a value ending in 3a gives an id
  // starting with "a3".
  for (uint64_t v = gen(); id.size() < 16; v >>= 4) id += hex[v & 15];
  return id;
}

fs::path executableDir() {
  std::error_code ec;
  // Linux's link to the running binary, so the answer does not depend on the current folder or on
  // how the game was called. A failed read gives an empty path, which callers take as "unknown".
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

fs::path GameApp::shareDirFor(const fs::path& binaryDir) {
  if (binaryDir.empty()) return {};
  // Worked out on the text alone, without touching the disk: /opt/game/bin gives
  // /opt/game/share/sunnyward.
  return (binaryDir / ".." / "share" / "sunnyward").lexically_normal();
}

fs::path GameApp::defaultAssetRoot() {
  const fs::path share = shareDirFor(executableDir());
  return share.empty() ? share : share / "assets";
}

fs::path GameApp::configBeside(const fs::path& assetRoot) {
  std::error_code ec;
  // Made absolute first, since a bare "assets" has no parent to look in. Run from /g, "assets/"
  // becomes /g/assets/, then /g/assets, and the answer is /g/config/settings.json.
  fs::path root = fs::absolute(assetRoot, ec);
  if (ec) root = assetRoot;
  root = root.lexically_normal();
  if (!root.has_filename()) root = root.parent_path();  // "assets/" names the same folder as "assets"
  return root.parent_path() / "config" / "settings.json";
}

fs::path GameApp::defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty or relative value is passed over and HOME is tried next.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "sunnyward";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "sunnyward";
  return {};
}

GameApp::GameApp(AppOptions options) : options_(std::move(options)), impl_(std::make_unique<Impl>()) {}

// Also closes the store after a boot that stopped halfway, since shutdown() does not look at
// booted.
GameApp::~GameApp() { shutdown(); }

void GameApp::setAudioBackend(std::unique_ptr<AudioBackend> backend) { impl_->audio = std::move(backend); }

void GameApp::setLinkBackend(std::unique_ptr<LinkBackend> backend) { impl_->pendingLinks = std::move(backend); }

bool GameApp::boot(std::string& error) {
  if (impl_->booted) {
    error = "the game is already running";
    return false;
  }
  Impl& m = *impl_;
  // The services keep this callback, which points back at this GameApp's engine, so the engine
  // must outlive them.
  const LogFn log = [this](std::string_view line) { engine_.log(line); };

  if (options_.assetRoot.empty()) options_.assetRoot = defaultAssetRoot();
  if (options_.assetRoot.empty()) {
    error = "the game's folder is unknown, so its assets cannot be found: pass --assets";
    return false;
  }
  // Noted before the default is filled in: afterwards a given file and the default one look the
  // same, and only a given one must exist.
  const bool configGiven = !options_.configFile.empty();
  if (!configGiven) options_.configFile = configBeside(options_.assetRoot);
  if (options_.dataDir.empty()) options_.dataDir = defaultDataDir();
  if (options_.dataDir.empty()) {
    error = "no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir";
    return false;
  }

  // Settings: an absent default file means "nothing set"; a file named on the command line
  // must exist, since a typo there would otherwise run the game without its settings.
  std::error_code ec;
  if (fs::exists(options_.configFile, ec)) {
    if (!m.config.load(options_.configFile, log)) {
      error = "settings: " + m.config.error();
      return false;
    }
  } else if (configGiven) {
    error = "settings: no file " + options_.configFile.string();
    return false;
  }

  fs::create_directories(options_.dataDir, ec);
  // The folder may have been there already, so the check is on what exists now and not on whether
  // anything was created.
  if (ec || !fs::is_directory(options_.dataDir)) {
    error = "data folder " + options_.dataDir.string() + " cannot be made" + (ec ? ": " + ec.message() : "");
    return false;
  }
  try {
    m.store.open(options_.dataDir / "settings.db", log);
  } catch (const StoreError& e) {
    error = std::string("stored settings: ") + e.what();
    return false;
  }
  m.analytics = std::make_unique<AnalyticsLog>(options_.dataDir / "analytics.jsonl", newSessionId(), log);
  if (const fs::path remote = m.config.getPath("remoteSettingsFile"); !remote.empty()) m.remote.loadFile(remote, log);
  m.links = std::make_unique<LinkOpener>(
      m.pendingLinks ? std::move(m.pendingLinks) : std::make_unique<RecordingLinkBackend>(), log);
  if (!m.audio) m.audio = std::make_unique<HeadlessAudio>(options_.assetRoot / "sounds", log);

  Services& sv = engine_.services();
  sv.store = &m.store;
  sv.analytics = m.analytics.get();
  sv.remote = &m.remote;
  sv.links = m.links.get();
  sv.config = &m.config;
  sv.audio = m.audio.get();
  sv.keyboard = &m.keyboard;
  // Both hook into the engine's frame, so they are made after it and gone before it.
  m.http = std::make_unique<HttpClient>(engine_);
  m.ads = std::make_unique<AdNetwork>(engine_);
  if (const nlohmann::json* sim = m.config.find("ads.simulation")) m.ads->configure(*sim);
  sv.http = m.http.get();
  sv.ads = m.ads.get();
  sv.packageId = m.config.getString("packageId");
  sv.parentalGate = m.config.getBool("links.parentalGate", true);
  connectServiceTrace(engine_);

  if (!engine_.scenes().setAssetRoot(options_.assetRoot)) {
    error = "no usable build order in " + (options_.assetRoot / "scenes" / "build.json").string();
    return false;
  }
  // Only the default start, index 0, needs an entry in the build order; a scene asked for by name
  // can do without.
  if (options_.firstScene.empty() && engine_.scenes().buildOrder().empty()) {
    error = "the build order lists no scene to start with";
    return false;
  }
  const std::string first = options_.firstScene.empty() ? "0" : options_.firstScene;
  if (!engine_.scenes().loadNow(first)) {
    error = "the first scene \"" + first + "\" could not be loaded";
    return false;
  }
  // Set only once the first scene is loaded, so a failed boot does not count as running.
  m.booted = true;
  return true;
}

// Leaves http and ads alive, with only their pointers cleared; they go with Impl.
void GameApp::shutdown() {
  if (!impl_) return;
  Services& sv = engine_.services();
  // Nothing may reach a closed service: the pointers go before the services do.
  sv.store = nullptr;
  sv.analytics = nullptr;
  sv.remote = nullptr;
  sv.links = nullptr;
  sv.config = nullptr;
  sv.audio = nullptr;
  sv.keyboard = nullptr;
  sv.ads = nullptr;
  sv.http = nullptr;
  impl_->store.close();
  impl_->analytics.reset();
  impl_->booted = false;
}

}  // namespace sw
