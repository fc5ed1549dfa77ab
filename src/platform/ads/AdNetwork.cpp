/*
 * Simulates an ad network inside the game, with placeholder sprites and texts in place of real
 * ads. A load waits in loads_ until its due time; poll, run from a frame hook, answers it by the
 * configured fill and queues the outcome as an event, which deliver passes to the game's handlers.
 * Banners are drawn from their own flags on each poll, while a full-screen ad is held in shown_,
 * one at a time, with its overlay until a close tap or the back key ends it. The ad objects belong
 * to their callers and reach the network through network_, which is null once the network is gone.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdOverlay.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/ui/ParentalGate.h"

namespace sw {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// In front of everything the game draws: the canvas sits 1 unit before the camera, the
// touch blocker 5; the placeholders come closer still and draw with the highest orders.
constexpr float kOverlayDepth = 0.5f;
// Greater than kOverlayDepth, and kBannerOrder is lower than kOverlayOrder, so a full-screen ad
// covers a banner that is still showing.
constexpr float kBannerDepth = 0.6f;
constexpr int kOverlayOrder = 32000;
constexpr int kBannerOrder = 31000;
// Pictures the placeholders are made of, with their sizes in world units (100 px a unit).
constexpr const char* kPanelSprite = "grid_cell";  // 220 x 220
constexpr float kPanelUnits = 2.2f;
constexpr const char* kCardSprite = "popup_frame";  // 700 x 500
constexpr float kCardW = 7.0f, kCardH = 5.0f;
constexpr const char* kCloseSprite = "btn_close";  // 100 x 100
// The screen's shorter side in the network's density-independent pixels (a phone's).
constexpr float kShortSideDp = 360.0f;

constexpr Color kPlum{0.29f, 0.17f, 0.23f, 0.92f};
constexpr Color kSky{0.45f, 0.78f, 0.93f, 1.0f};
constexpr Color kInk{0.29f, 0.17f, 0.23f, 1.0f};
constexpr Color kCream{1.0f, 0.96f, 0.88f, 1.0f};

struct View {
  Vec3 centre;  // camera position
  float w = 0, h = 0;  // visible world size
};

// The visible part of the world, from which both placeholder kinds take their size and place.
// Without a main camera it assumes one at z -10 that sees 10 units in height, and without a screen
// height it assumes 16:9, which gives 17.8 by 10 units.
View cameraView(Engine& engine) {
  const Services& s = engine.services();
  const float aspect = s.screenHeight > 0 ? static_cast<float>(s.screenWidth) / static_cast<float>(s.screenHeight) : 16.0f / 9.0f;
  View v;
  if (Camera* cam = Camera::main(engine)) {
    v.centre = cam->gameObject().position();
    v.h = 2 * cam->halfHeight();
  } else {
    v.centre = {0, 0, -10};
    v.h = 10;
  }
  v.w = v.h * aspect;
  return v;
}

// The screen in dp.
void screenDp(Engine& engine, float& w, float& h) {
  const Services& s = engine.services();
  // Clamping to 1 keeps the division below valid before the screen has a size. The shorter side
  // always becomes 360 dp: 1920 x 1080 gives k = 1/3 and so 640 x 360 dp.
  const float sw = static_cast<float>(std::max(1, s.screenWidth)), sh = static_cast<float>(std::max(1, s.screenHeight));
  const float k = kShortSideDp / std::min(sw, sh);
  w = sw * k;
  h = sh * k;
}

void bannerSizeDp(AdSize size, float screenW, float screenH, float& w, float& h) {
  switch (size) {
    case AdSize::Banner: w = 320; h = 50; return;
    case AdSize::MediumRectangle: w = 300; h = 250; return;
    case AdSize::IABBanner: w = 468; h = 60; return;
    case AdSize::Leaderboard: w = 728; h = 90; return;
    case AdSize::SmartBanner:
      w = screenW;
      // The height steps with the screen's height in dp. In landscape that height is the shorter
      // side, 360, so the strip is 32 high; a 1080 x 1920 portrait screen is 640 dp high and gets
      // 50.
      h = screenH <= 400 ? 32.0f : (screenH <= 720 ? 50.0f : 90.0f);
      return;
  }
  // Reached only by a value outside the enum, which is given the plain banner's size.
  w = 320;
  h = 50;
}

// Top-left corner in dp for a position code.
void placeByCode(int code, float sw, float sh, float w, float h, float& x, float& y) {
  // Here y grows downwards from the screen's top, unlike world y. A code without a case of its own
  // lands at the bottom centre: a 320 x 50 banner on a 640 x 360 screen gets x = 160, y = 310.
  const float left = 0, centreX = (sw - w) / 2, right = sw - w;
  const float top = 0, middle = (sh - h) / 2, bottom = sh - h;
  switch (code) {
    case AdPosition::Top: x = centreX; y = top; return;
    case AdPosition::TopLeft: x = left; y = top; return;
    case AdPosition::TopRight: x = right; y = top; return;
    case AdPosition::BottomLeft: x = left; y = bottom; return;
    case AdPosition::BottomRight: x = right; y = bottom; return;
    case AdPosition::Center: x = centreX; y = middle; return;
    default: x = centreX; y = bottom; return;
  }
}

template <class T>
T& addTo(Engine& engine, GameObject& o) {
  return engine.addComponent<T>(o);
}

}  // namespace

// --- names ------------------------------------------------------------------------------

const char* adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
  }
  return "?";
}

// Leaves out untouched when the word is unknown. "video" is a second word for the rewarded kind
// here, though configure refuses it as a settings key.
bool parseAdKind(std::string_view word, AdKind& out) {
  if (word == "banner") out = AdKind::Banner;
  else if (word == "interstitial") out = AdKind::Interstitial;
  else if (word == "rewarded" || word == "video") out = AdKind::Rewarded;
  else return false;
  return true;
}

const char* adSizeName(AdSize size) {
  switch (size) {
    case AdSize::Banner: return "banner";
    case AdSize::MediumRectangle: return "mediumRectangle";
    case AdSize::IABBanner: return "iabBanner";
    case AdSize::Leaderboard: return "leaderboard";
    case AdSize::SmartBanner: return "smartBanner";
  }
  return "?";
}

// --- requests ------------------------------------------------------------------------------

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string id) {
  devices_.push_back(std::move(id));
  return *this;
}

bool AdRequest::isContentRating(std::string_view rating) {
  return rating == "G" || rating == "PG" || rating == "T" || rating == "MA";
}

AdRequest::Builder& AdRequest::Builder::tagForChildDirectedTreatment(bool on) {
  childDirected_ = on;
  return *this;
}

AdRequest::Builder& AdRequest::Builder::setMaxAdContentRating(std::string rating) {
  // A rating outside the four known ones clears the stored rating, including one set by an earlier
  // call, and requestFields then leaves it out of the trace.
  rating_ = isContentRating(rating) ? std::move(rating) : std::string();
  return *this;
}

AdRequest::Builder& AdRequest::Builder::setNonPersonalized(bool on) {
  nonPersonalized_ = on;
  return *this;
}

AdRequest AdRequest::Builder::build() const {
  // The fields are copied, not moved, so one builder can build several requests and go on being
  // changed without touching those already built.
  AdRequest r;
  r.testDevices_ = devices_;
  r.childDirected_ = childDirected_;
  r.nonPersonalized_ = nonPersonalized_;
  r.rating_ = rating_;
  return r;
}

namespace {
// A load's trace line: the test devices, and the request's marks when it has any, so a
// request without them reads as it always did.
ordered_json requestFields(const AdRequest& request) {
  ordered_json f{{"testDevices", request.testDevices()}};
  if (request.childDirected()) f["childDirected"] = true;
  if (!request.maxAdContentRating().empty()) f["maxAdContentRating"] = request.maxAdContentRating();
  if (request.nonPersonalized()) f["nonPersonalized"] = true;
  return f;
}
}  // namespace

// --- ad objects ------------------------------------------------------------------------------

AdObject::AdObject(AdNetwork& network, AdKind kind, std::string adUnitId, int id)
    : network_(&network), kind_(kind), unit_(std::move(adUnitId)), id_(id) {}

AdBannerView::AdBannerView(AdNetwork& network, std::string adUnitId, AdSize size, int position, int id)
    : AdObject(network, AdKind::Banner, std::move(adUnitId), id), size_(size), code_(position) {}

void AdBannerView::loadAd(const AdRequest& request) {
  // The game can hold an ad longer than the network lives. The network's destructor sets network_
  // to null, which turns later calls such as this one into silent no-ops.
  if (!network_) return;
  if (destroyed_) {
    network_->trace("banner.load", this, {{"ignored", "destroyed"}});
    return;
  }
  network_->trace("banner.load", this, requestFields(request));
  network_->startLoad(*this, request);
}

void AdBannerView::show() {
  if (!network_) return;
  network_->trace("banner.show", this, destroyed_ ? ordered_json{{"ignored", "destroyed"}} : ordered_json::object());
  if (destroyed_) return;
  // Shown and loaded are separate flags. Calling show before the load is answered just records the
  // wish, and the strip appears when placeBanners next runs after loaded_ turns true.
  shown_ = true;
  network_->bannerChanged(*this);
}

void AdBannerView::hide() {
  if (!network_) return;
  network_->trace("banner.hide", this);
  // loaded_ is left alone, so a later show brings the banner back without a new load.
  shown_ = false;
  network_->bannerChanged(*this);
}

void AdBannerView::destroy() {
  if (!network_ || destroyed_) return;
  network_->trace("banner.destroy", this);
  // Beyond blocking later loads and shows, this flag makes answerLoads drop a load still pending
  // and makes queued events of this banner go undelivered.
  destroyed_ = true;
  loaded_ = false;
  loading_ = false;
  network_->bannerDestroyed(*this);
}

void AdBannerView::setPosition(int code) {
  if (!network_) return;
  network_->trace("banner.setPosition", this, {{"code", code}});
  custom_ = false;
  code_ = code;
  network_->bannerChanged(*this);
}

// x and y are dp from the screen's top-left corner to the banner's, with y downwards. They are not
// clamped, so a banner can hang over an edge or lie wholly outside the screen. They stay in force
// until a position code is set again.
void AdBannerView::setPosition(int x, int y) {
  if (!network_) return;
  network_->trace("banner.setPosition", this, {{"x", x}, {"y", y}});
  custom_ = true;
  x_ = x;
  y_ = y;
  network_->bannerChanged(*this);
}

bool AdBannerView::visibleOnScreen() const {
  if (!network_ || destroyed_ || !loaded_ || !shown_) return false;
  float sw, sh, w, h, x, y;
  screenDp(network_->engine(), sw, sh);
  bannerSizeDp(size_, sw, sh, w, h);
  if (custom_) {
    x = static_cast<float>(x_);
    y = static_cast<float>(y_);
  } else {
    placeByCode(code_, sw, sh, w, h, x, y);
  }
  // The comparisons are strict, so a banner that merely touches an edge counts as off screen: with
  // x = -320 and a width of 320 its right edge is at 0 and the test fails.
  return x < sw && y < sh && x + w > 0 && y + h > 0;
}

AdInterstitial::AdInterstitial(AdNetwork& network, std::string adUnitId, int id)
    : AdObject(network, AdKind::Interstitial, std::move(adUnitId), id) {}

void AdInterstitial::loadAd(const AdRequest& request) {
  if (!network_) return;
  if (destroyed_) {
    network_->trace("interstitial.load", this, {{"ignored", "destroyed"}});
    return;
  }
  network_->trace("interstitial.load", this, requestFields(request));
  network_->startLoad(*this, request);
}

// Each call by the game leaves a trace line, which is why state() and units() read the flags
// directly instead of asking here.
bool AdInterstitial::isLoaded() const {
  const bool yes = loaded_ && !destroyed_;
  if (network_) network_->trace("interstitial.isLoaded", this, {{"loaded", yes}});
  return yes;
}

void AdInterstitial::show() {
  if (!network_) return;
  if (destroyed_ || !loaded_) {
    network_->trace("interstitial.show", this, {{"ignored", destroyed_ ? "destroyed" : "not loaded"}});
    return;
  }
  // showFullScreen clears loaded_ when the ad goes up, so a second show without a fresh load is
  // turned away by the test above.
  network_->showFullScreen(*this);
}

void AdInterstitial::destroy() {
  if (!network_ || destroyed_) return;
  network_->trace("interstitial.destroy", this);
  destroyed_ = true;
  loaded_ = false;
  loading_ = false;
}

AdRewardedVideo::AdRewardedVideo(AdNetwork& network, int id) : AdObject(network, AdKind::Rewarded, "", id) {}

void AdRewardedVideo::loadAd(const AdRequest& request, std::string adUnitId) {
  if (!network_) return;
  // One object serves successive ad units, so the id is stored before the trace for the line to
  // carry the unit now being loaded.
  unit_ = std::move(adUnitId);
  network_->trace("rewarded.load", this, requestFields(request));
  network_->startLoad(*this, request);
}

bool AdRewardedVideo::isLoaded() const {
  const bool yes = loaded_;
  if (network_) network_->trace("rewarded.isLoaded", this, {{"loaded", yes}});
  return yes;
}

void AdRewardedVideo::show() {
  if (!network_) return;
  if (!loaded_) {
    network_->trace("rewarded.show", this, {{"ignored", "not loaded"}});
    return;
  }
  network_->showFullScreen(*this);
}

// --- the network ------------------------------------------------------------------------------

AdNetwork::AdNetwork(Engine& engine) : engine_(engine), alive_(std::make_shared<bool>(true)) {
  // The hook is never taken back, so it may be called after this object is gone. The expired token
  // then stops it before it touches the captured pointer.
  std::weak_ptr<bool> alive = alive_;
  engine_.addFrameHook([this, alive] {
    if (!alive.expired()) poll();
  });
}

AdNetwork::~AdNetwork() {
  // The token goes first: from here on the frame hook and a parental check still waiting for its
  // answer find it expired and do nothing.
  alive_.reset();
  for (auto& w : all_)
    if (auto ad = w.lock()) ad->network_ = nullptr;
  if (rewarded_) rewarded_->network_ = nullptr;
  if (shown_) shown_->network_ = nullptr;
  if (GameObject* o = overlay_.get()) engine_.destroy(*o);
  // Banner pictures are marked to survive scene loads, so a scene change would not remove them;
  // they are destroyed here with the network.
  for (auto& w : all_)
    if (auto ad = w.lock(); ad && ad->kind() == AdKind::Banner)
      if (GameObject* o = static_cast<AdBannerView&>(*ad).view_.get()) engine_.destroy(*o);
}

void AdNetwork::logLine(const std::string& text) { engine_.log("ads: " + text); }

// Overrides the defaults key by key. A bad entry is logged and skipped while its neighbours still
// count: {"banner": {"delay": -1, "fill": false}} keeps the old delay and turns the fill off. Null
// means there are no settings and changes nothing.
void AdNetwork::configure(const json& simulation) {
  if (simulation.is_null()) return;
  if (!simulation.is_object()) {
    logLine("ads.simulation is not an object; the defaults stay");
    return;
  }
  for (auto it = simulation.begin(); it != simulation.end(); ++it) {
    AdKind kind;
    // parseAdKind would accept "video", but here each kind has one spelling, so two blocks cannot
    // set the rewarded kind in turn.
    if (!parseAdKind(it.key(), kind) || it.key() == "video") {
      logLine("ads.simulation: unknown ad kind \"" + it.key() + "\" (banner, interstitial, rewarded)");
      continue;
    }
    const std::string where = "ads.simulation." + it.key();
    if (!it->is_object()) {
      logLine(where + " is not an object; skipped");
      continue;
    }
    KindSettings& k = settings(kind);
    auto number = [&](const json& v, const std::string& key, double& out, double max) {
      // The type is tested first because the reads after it need a number. out keeps its old value
      // on refusal. The limit is cast to int for the message, and the largest one passed, 1e9,
      // still fits in 32 bits.
      if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > max) {
        logLine(where + "." + key + " must be a number from 0 to " + std::to_string(static_cast<int>(max)) + "; skipped");
        return;
      }
      out = v.get<double>();
    };
    for (auto f = it->begin(); f != it->end(); ++f) {
      const std::string& key = f.key();
      if (key == "fill") {
        if (f->is_boolean()) k.fill = f->get<bool>();
        else logLine(where + ".fill must be true or false; skipped");
      } else if (key == "delay") {
        number(*f, key, k.delay, 3600);
      } else if (key == "error") {
        if (f->is_string()) k.error = f->get<std::string>();
        else logLine(where + ".error must be a text; skipped");
      } else if (kind == AdKind::Rewarded && key == "duration") {
        number(*f, key, video_.duration, 3600);
      } else if (kind == AdKind::Rewarded && key == "rewardType") {
        if (f->is_string()) video_.rewardType = f->get<std::string>();
        else logLine(where + ".rewardType must be a text; skipped");
      } else if (kind == AdKind::Rewarded && key == "rewardAmount") {
        number(*f, key, video_.rewardAmount, 1e9);
      } else {
        logLine(where + ": unknown key \"" + key + "\"");
      }
    }
  }
}

double AdNetwork::now() const {
  // Unscaled game time: ads keep loading while the game is paused, yet runs stay repeatable.
  return static_cast<double>(engine_.frame()) * Engine::kStep;
}

void AdNetwork::trace(std::string_view what, const AdObject* ad, ordered_json extra) {
  ordered_json f;
  f["what"] = what;
  if (ad) {
    f["ad"] = ad->id();
    // The rewarded object has no unit until its first load, so an empty one is left out for that
    // kind; the other kinds write theirs even when it is empty.
    if (!ad->adUnitId().empty() || ad->kind() != AdKind::Rewarded) f["unit"] = ad->adUnitId();
  }
  // The extra fields follow the common ones in the order given. One that reuses a common name
  // would replace that value, not add a second.
  for (auto it = extra.begin(); it != extra.end(); ++it) f[it.key()] = *it;
  engine_.trace().emit("ad", f);
}

// Enters a new ad in all_, which holds weak references: the list does not keep an ad alive, so
// loops over it must lock each entry and skip the dead ones. Expired entries are cleared out only
// here, when the next ad is made.
template <class T>
std::shared_ptr<T> AdNetwork::keep(std::shared_ptr<T> ad) {
  std::erase_if(all_, [](const std::weak_ptr<AdObject>& w) { return w.expired(); });
  all_.push_back(ad);
  return ad;
}

void AdNetwork::setiOSAppPauseOnBackground(bool pause) {
  trace("setiOSAppPauseOnBackground", nullptr, {{"pause", pause}});
}

void AdNetwork::initialize(std::string appId) {
  trace("initialize", nullptr, {{"appId", appId}});
  // state() reports this flag, but loads and shows here do not wait for it.
  initialized_ = true;
}

std::shared_ptr<AdBannerView> AdNetwork::createBanner(std::string adUnitId, AdSize size, int position) {
  // Ids come from one counter for all kinds, so an id in the trace names a single ad. Creating an
  // ad starts no load; that takes a loadAd call.
  auto b = keep(std::make_shared<AdBannerView>(*this, std::move(adUnitId), size, position, nextId_++));
  trace("banner.create", b.get(), {{"size", adSizeName(size)}, {"position", position}});
  return b;
}

std::shared_ptr<AdInterstitial> AdNetwork::createInterstitial(std::string adUnitId) {
  auto i = keep(std::make_shared<AdInterstitial>(*this, std::move(adUnitId), nextId_++));
  trace("interstitial.create", i.get());
  return i;
}

std::shared_ptr<AdRewardedVideo> AdNetwork::rewardedVideo() {
  // Made on the first call and then shared by all callers. Unlike the other ads it is held
  // strongly by the network, so it and its handlers last even when the game keeps no pointer.
  if (!rewarded_) rewarded_ = keep(std::make_shared<AdRewardedVideo>(*this, nextId_++));
  trace("rewarded.instance", rewarded_.get());
  return rewarded_;
}

// Books an answer instead of giving one: the outcome is decided in answerLoads, from the settings
// in force when the delay is over. The request is not kept, so its marks are copied to the ad,
// where testAd_ picks the placeholder's wording and childDirected_ switches on the tap guard and
// the parental check.
void AdNetwork::startLoad(AdObject& ad, const AdRequest& request) {
  ad.loading_ = true;
  ad.loaded_ = false;
  ad.testAd_ = !request.testDevices().empty();
  ad.childDirected_ = request.childDirected();
  ad.nonPersonalized_ = request.nonPersonalized();
  ad.rating_ = request.maxAdContentRating();
  ad.lastError_.clear();
  // Only the newest load of an ad is answered. If a load with ticket 4 is still waiting when the
  // ad is loaded again with ticket 5, the entry for 4 no longer matches loadTicket_ when it falls
  // due and is dropped.
  ad.loadTicket_ = ++tickets_;
  loads_.push_back({ad.weak_from_this(), ad.loadTicket_, now() + settings(ad.kind()).delay});
  // loaded_ is now false, so a banner already on screen is taken down at once and returns when the
  // new load is filled.
  if (ad.kind() == AdKind::Banner) bannerChanged(static_cast<AdBannerView&>(ad));
}

// Puts off a handler call until deliver runs, so game code is not entered from inside load, show
// or a tap.
void AdNetwork::queueEvent(AdObject& ad, std::string what, std::function<void(AdObject&)> call, ordered_json extra) {
  // A strong hold: the closing events of an ad the game has already let go still arrive.
  std::shared_ptr<AdObject> keepAlive = ad.shared_from_this();
  post([this, keepAlive, what = std::move(what), call = std::move(call), extra = std::move(extra)] {
    // Tested at delivery, not when queued: an ad destroyed in between gets neither the call nor
    // the trace line. The trace therefore shows events in the order the game receives them.
    if (keepAlive->destroyed_ || !keepAlive->network_) return;
    trace(what, keepAlive.get(), extra);
    call(*keepAlive);
  });
}

// The mutex guards queue_ and nothing else. Work that touches ads or other members belongs inside
// the posted event, which runs on the thread that calls poll.
void AdNetwork::post(std::function<void()> event) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back(std::move(event));
}

int AdNetwork::queuedEvents() const {
  std::lock_guard lock(queueMutex_);
  return static_cast<int>(queue_.size());
}

namespace {
// Calls each handler as its own entry point: one that throws is logged, the next still runs.
template <class... A, class... B>
void fire(Engine& engine, const std::string& what, const AdEvent<A...>& event, const B&... args) {
  for (const auto& h : event.handlers()) {
    try {
      h(args...);
    } catch (const std::exception& e) {
      engine.reportError(nullptr, "ad event " + what, e.what());
    }
  }
}
}  // namespace

void AdNetwork::answerLoads() {
  const double t = now();
  std::vector<PendingLoad> due;
  for (auto it = loads_.begin(); it != loads_.end();) {
    // now() is a frame count times a step, so a sum that should equal the due time can fall short
    // by a rounding error; the small margin keeps that from costing a whole extra frame.
    if (t + 1e-9 >= it->due) {
      due.push_back(*it);
      it = loads_.erase(it);
    } else {
      ++it;
    }
  }
  // Loads due in the same step are answered by due time, then by request. loads_ is in request
  // order, which can differ: a load asked for first but due at 2.01 s is answered after one due at
  // 2.00 s.
  std::stable_sort(due.begin(), due.end(), [](const PendingLoad& a, const PendingLoad& b) {
    return a.due < b.due || (a.due == b.due && a.ticket < b.ticket);
  });
  for (const PendingLoad& p : due) {
    auto ad = p.ad.lock();
    if (!ad || ad->destroyed_ || ad->loadTicket_ != p.ticket) continue;  // dropped, or loaded again since
    ad->loading_ = false;
    const KindSettings& k = settings(ad->kind());
    const std::string kind = adKindName(ad->kind());
    if (k.fill) {
      // Set before the event is queued, so isLoaded already says yes when the handler for the
      // loaded event asks.
      ad->loaded_ = true;
      queueEvent(*ad, kind + ".loaded", [this, kind](AdObject& a) { fire(engine_, kind + ".loaded", a.onAdLoaded); });
    } else {
      const std::string message = k.error;
      // Kept for units() until the next startLoad clears it.
      ad->lastError_ = message;
      queueEvent(
          *ad, kind + ".failedToLoad",
          [this, kind, message](AdObject& a) { fire(engine_, kind + ".failedToLoad", a.onAdFailedToLoad, message); },
          {{"message", message}});
    }
  }
}

void AdNetwork::showFullScreen(AdObject& ad) {
  const std::string kind = adKindName(ad.kind());
  // A refused show leaves loaded_ as it was, so the ad can still be shown once the present one has
  // closed.
  if (shown_) {
    trace(kind + ".show", &ad, {{"ignored", "another ad is on screen"}});
    return;
  }
  trace(kind + ".show", &ad);
  ad.loaded_ = false;  // a full-screen ad is shown once
  // A strong hold, so the ad on screen stays alive even if the game drops its own pointer. It must
  // be set before makeOverlay, whose placement step reads shown_.
  shown_ = ad.shared_from_this();
  shownAt_ = now();
  makeOverlay(ad);
  queueEvent(ad, kind + ".opening", [this, kind](AdObject& a) { fire(engine_, kind + ".opening", a.onAdOpening); });
  if (ad.kind() == AdKind::Rewarded) {
    videoStarted_ = now();
    rewardGiven_ = false;
    queueEvent(ad, "rewarded.started",
               [this](AdObject& a) { fire(engine_, "rewarded.started", static_cast<AdRewardedVideo&>(a).onAdStarted); });
  }
}

// Grants the reward once per show, when the video has run its full length. Closing empties shown_,
// so with a duration of 5 s an ad closed after 3 s gives none. A duration of 0 is met at the next
// poll. The overlay stays up afterwards until the player closes it.
void AdNetwork::advanceVideo() {
  if (!shown_ || shown_->kind() != AdKind::Rewarded || rewardGiven_) return;
  if (now() + 1e-9 < videoStarted_ + video_.duration) return;
  rewardGiven_ = true;
  const AdReward reward{video_.rewardType, video_.rewardAmount};
  queueEvent(
      *shown_, "rewarded.rewarded",
      [this, reward](AdObject& a) { fire(engine_, "rewarded.rewarded", static_cast<AdRewardedVideo&>(a).onAdRewarded, reward); },
      {{"type", reward.type}, {"amount", reward.amount}});
}

// Ignores taps on a child-directed ad for kChildTapGuard seconds after it appears, when a tap may
// have been meant for the game beneath. True means the tap was swallowed. Ads without the mark
// react at once.
bool AdNetwork::tooSoon(const AdObject& ad, const char* what) {
  if (!ad.childDirected_ || now() + 1e-9 >= shownAt_ + kChildTapGuard) return false;
  trace(what, &ad, {{"ignored", "too soon after the ad appeared"}});
  return true;
}

// Returns whether an ad was there to take the tap, not whether it closed: a tap that came too soon
// also gives true.
bool AdNetwork::closeShownAd() {
  if (!shown_) return false;
  AdObject& ad = *shown_;
  if (tooSoon(ad, "user.close")) return true;
  const std::string kind = adKindName(ad.kind());
  trace("user.close", &ad);
  // Queued before finishShow, which empties shown_ and may drop the last other pointer to the ad;
  // the event's own hold keeps it alive. By the time the handler runs the screen is free, so it
  // may show another ad.
  queueEvent(ad, kind + ".closed", [this, kind](AdObject& a) { fire(engine_, kind + ".closed", a.onAdClosed); });
  finishShow();
  return true;
}

void AdNetwork::leaveThroughGate(AdObject& ad, std::function<void(AdObject&)> leave) {
  if (!ad.childDirected_) {
    leave(ad);
    return;
  }
  if (gate_.get()) return;  // one check at a time; the open one decides
  // Nothing leaves the game for a child's tap: a grown-up answers first. The ad is held
  // weakly, so a check answered after the ad went away opens nothing.
  std::weak_ptr<AdObject> weak = ad.shared_from_this();
  std::weak_ptr<bool> alive = alive_;
  const bool fullScreen = ad.kind() != AdKind::Banner;
  ParentalGate& gate = ParentalGate::askThen(
      engine_, std::string("leaving for the advertiser (") + adKindName(ad.kind()) + ")",
      [this, weak, alive, leave = std::move(leave), fullScreen] {
        if (alive.expired()) return;
        gate_ = {};
        auto a = weak.lock();
        // A full-screen ad must still be the one on screen when the answer comes. A banner needs
        // only to exist and not be destroyed; it may have been hidden meanwhile.
        if (!a || a->destroyed_ || (fullScreen && shown_ != a)) return;
        trace("user.passedCheck", a.get());
        leave(*a);
      },
      fullScreen);
  // Remembered so that a second tap does not open another check, and so that the back key or the
  // end of the show can remove this one.
  gate_ = gate.gameObject().ref();
  trace("user.askedCheck", &ad);
}

bool AdNetwork::clickShownAd() {
  if (!shown_) return false;
  AdObject& ad = *shown_;
  if (tooSoon(ad, "user.click")) return true;
  trace("user.click", &ad);
  // The ad stays on screen after the tap; the game just hears that the player is leaving. Closing
  // remains a separate step.
  leaveThroughGate(ad, [this](AdObject& a) {
    const std::string kind = adKindName(a.kind());
    queueEvent(a, kind + ".leavingApplication",
               [this, kind](AdObject& x) { fire(engine_, kind + ".leavingApplication", x.onAdLeavingApplication); });
  });
  return true;
}

bool AdNetwork::clickBanner() {
  // Takes the first banner on screen in order of creation, since all_ is filled as ads are made.
  // Its three events are queued together and so reach the handlers in one pass, in this order.
  for (auto& w : all_) {
    auto ad = w.lock();
    if (!ad || ad->kind() != AdKind::Banner || !static_cast<AdBannerView&>(*ad).visibleOnScreen()) continue;
    trace("user.click", ad.get());
    leaveThroughGate(*ad, [this](AdObject& a) {
      queueEvent(a, "banner.opening", [this](AdObject& x) { fire(engine_, "banner.opening", x.onAdOpening); });
      queueEvent(a, "banner.leavingApplication",
                 [this](AdObject& x) { fire(engine_, "banner.leavingApplication", x.onAdLeavingApplication); });
      queueEvent(a, "banner.closed", [this](AdObject& x) { fire(engine_, "banner.closed", x.onAdClosed); });
    });
    return true;
  }
  return false;
}

bool backKeyTakenByAd(Engine& engine) {
  // Callers need no network of their own: when the engine has none, the key is simply not taken.
  AdNetwork* net = engine.services().ads;
  return net && net->takeBackKey();
}

bool AdNetwork::takeBackKey() {
  // Several parts of the game may ask about the same key press. The first to ask closes the ad;
  // without the stored answer the next one in that frame would find nothing on screen and act on
  // the key too. Asking is what closes things, so call this only when the key was pressed.
  if (backFrame_ == engine_.frame()) return backTaken_;
  backFrame_ = engine_.frame();
  backTaken_ = static_cast<bool>(shown_);
  if (!shown_) return false;
  // An open check is cancelled first and the ad stays, so leaving both takes two presses.
  if (GameObject* g = gate_.get()) {
    trace("user.back", shown_.get(), {{"closes", "check"}});
    if (auto* gate = g->getComponent<ParentalGate>()) gate->Cancel();
    else engine_.destroy(*g);
    gate_ = {};
    return true;
  }
  // The key is not a tap, so the guard against stray touches does not hold it back.
  AdObject& ad = *shown_;
  const std::string kind = adKindName(ad.kind());
  trace("user.back", &ad, {{"closes", "ad"}});
  queueEvent(ad, kind + ".closed", [this, kind](AdObject& a) { fire(engine_, kind + ".closed", a.onAdClosed); });
  finishShow();
  return true;
}

// Takes the ad off the screen without telling the game, so callers queue the closed event
// beforehand. References taken from shown_ may dangle after this unless something else holds the
// ad.
void AdNetwork::finishShow() {
  if (GameObject* g = gate_.get()) engine_.destroy(*g);  // the ad it guarded is gone
  gate_ = {};
  if (GameObject* o = overlay_.get()) engine_.destroy(*o);
  overlay_ = {};
  shown_.reset();
}

void AdNetwork::deliver() {
  // Only what was queued before this pass: an event that makes the game call the network
  // again is answered on a later step, never from inside its own handler.
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(queueMutex_);
    // The swap empties queue_ in one move and the lock ends with this block, so handlers run
    // unlocked and can queue events of their own.
    batch.swap(queue_);
  }
  for (auto& e : batch) e();
}

// The order matters: loads and the video come first so their events go out in this same pass, and
// placing comes last so that whatever the handlers showed, hid or closed is drawn correctly in
// this frame.
void AdNetwork::poll() {
  answerLoads();
  advanceVideo();
  deliver();
  placeOverlay();
  placeBanners();
}

// --- placeholders ------------------------------------------------------------------------------

void AdNetwork::makeOverlay(const AdObject& ad) {
  if (GameObject* old = overlay_.get()) engine_.destroy(*old);
  GameObject& root = engine_.createObject("AdOverlay");
  // The game may change scenes while the ad is up, and the ad must stay until it is closed.
  root.markSurvivesSceneLoad();
  addTo<AdOverlay>(engine_, root).attach(this, alive_);

  // The panel catches every touch on the screen: a tap on the ad leaves for the advertiser.
  GameObject& panel = engine_.createObject("AdPanel", &root);
  auto& ps = addTo<SpriteRenderer>(engine_, panel);
  ps.sprite = kPanelSprite;
  ps.color = kPlum;
  ps.sortingOrder = kOverlayOrder;
  auto& pbox = addTo<BoxCollider>(engine_, panel);
  pbox.size = {kPanelUnits, kPanelUnits, 0.01f};
  auto& pbtn = addTo<Button>(engine_, panel);
  pbtn.pressedScale = 1;
  pbtn.onClick = {CallAction{root.ref(), "ClickAd", {}}};

  GameObject& card = engine_.createObject("AdCard", &root);
  auto& cs = addTo<SpriteRenderer>(engine_, card);
  cs.sprite = kCardSprite;
  // The layers stack from the panel at kOverlayOrder through the card and the texts to the close
  // button at +3.
  cs.sortingOrder = kOverlayOrder + 1;

  GameObject& label = engine_.createObject("AdLabel", &root);
  auto& lt = addTo<TextMesh>(engine_, label);
  lt.text = "Advertisement";
  lt.color = kInk;
  lt.sortingOrder = kOverlayOrder + 2;

  GameObject& detail = engine_.createObject("AdDetail", &root);
  auto& dt = addTo<TextMesh>(engine_, detail);
  dt.text = std::string(ad.testAd_ ? "Test ad: " : "") + (ad.kind() == AdKind::Rewarded ? "rewarded video" : "interstitial");
  dt.color = kInk;
  dt.sortingOrder = kOverlayOrder + 2;

  GameObject& close = engine_.createObject("AdClose", &root);
  auto& xs = addTo<SpriteRenderer>(engine_, close);
  xs.sprite = kCloseSprite;
  xs.sortingOrder = kOverlayOrder + 3;
  auto& xbox = addTo<BoxCollider>(engine_, close);
  xbox.size = {1, 1, 0.01f};
  auto& xbtn = addTo<Button>(engine_, close);
  xbtn.onClick = {CallAction{root.ref(), "CloseAd", {}}};

  overlay_ = root.ref();
  // Sizes and places the new objects now, so they do not appear at their raw size until the next
  // poll.
  placeOverlay();
}

// Runs on each poll, so the overlay follows a moving camera, a zoom or a resized screen.
void AdNetwork::placeOverlay() {
  GameObject* root = overlay_.get();
  if (!root) return;
  const View v = cameraView(engine_);
  root->setPosition({v.centre.x, v.centre.y, v.centre.z + kOverlayDepth});
  // The smaller ratio wins so the card fits both ways: in a view of 17.8 x 10 units the width
  // allows 2.03 and the height 1.4, which makes the card 9.8 x 7.
  const float cardScale = std::min(0.8f * v.w / kCardW, 0.7f * v.h / kCardH);
  const float cardW = kCardW * cardScale, cardH = kCardH * cardScale;
  const float closeSize = 0.1f * v.h;
  // The panel reaches past the screen's edges so its rounded corners never show.
  if (GameObject* p = root->findChild("AdPanel"))
    p->setLocalScale({1.2f * v.w / kPanelUnits, 1.2f * v.h / kPanelUnits, 1});
  if (GameObject* c = root->findChild("AdCard")) c->setLocalScale({cardScale, cardScale, 1});
  if (GameObject* l = root->findChild("AdLabel")) {
    l->setLocalPosition({0, 0.12f * cardH, -0.01f});
    if (auto* t = l->getComponent<TextMesh>()) t->size = 0.14f * cardH;
  }
  if (GameObject* d = root->findChild("AdDetail")) {
    d->setLocalPosition({0, -0.12f * cardH, -0.01f});
    if (auto* t = d->getComponent<TextMesh>()) {
      t->size = 0.07f * cardH;
      if (shown_ && shown_->kind() == AdKind::Rewarded) {
        // Rounded up, so the countdown does not show 0 while time remains: 4.8 s left reads as 5,
        // and 0.1 s as 1.
        const double left = std::ceil(videoStarted_ + video_.duration - now());
        t->text = std::string(shown_->testAd_ ? "Test ad: " : "") +
                  (rewardGiven_ || left <= 0 ? "reward earned, close when you like"
                                             : "rewarded video, reward in " + std::to_string(static_cast<int>(left)) + " s");
      }
    }
  }
  if (GameObject* x = root->findChild("AdClose")) {
    // Set just inside the card's top right corner. The z of -0.1 brings it nearer to the camera
    // than the panel, whose collider covers the whole screen.
    x->setLocalPosition({cardW / 2 - 0.6f * closeSize, cardH / 2 - 0.6f * closeSize, -0.1f});
    // A held button is left alone, since resetting its scale on each poll would undo its pressed
    // look.
    if (auto* b = x->getComponent<Button>(); !b || !b->isPressed()) x->setLocalScale({closeSize, closeSize, 1});
  }
}

// Places all banners again, not just the changed one, so the change is seen without waiting for
// the next poll.
void AdNetwork::bannerChanged(AdBannerView&) { placeBanners(); }

void AdNetwork::bannerDestroyed(AdBannerView& banner) { dropBannerView(banner); }

// Removes the picture, not the ad: a hidden banner keeps its load, and placeBanners makes a new
// picture when it is visible again.
void AdNetwork::dropBannerView(AdBannerView& banner) {
  if (GameObject* o = banner.view_.get()) engine_.destroy(*o);
  banner.view_ = {};
}

namespace {
void bannerCornerDp(const AdBannerView& b, float sw, float sh, float w, float h, float& x, float& y) {
  // A negative code marks a position given as x and y.
  if (b.positionCode() < 0) {
    x = static_cast<float>(b.x());
    y = static_cast<float>(b.y());
  } else {
    placeByCode(b.positionCode(), sw, sh, w, h, x, y);
  }
}
}  // namespace

// Fills rect with left, bottom, right and top in world units, turning dp with y downwards into
// world y upwards. With the camera at the origin seeing 17.8 x 10 units and a 640 x 360 dp screen,
// a 320 x 50 banner at (160, 310) becomes -4.44, -5, 4.44 and -3.61.
void AdNetwork::bannerWorldRect(const AdBannerView& b, float rect[4]) const {
  Engine& e = engine_;
  float sw, sh, w, h, x, y;
  screenDp(e, sw, sh);
  bannerSizeDp(b.size(), sw, sh, w, h);
  bannerCornerDp(b, sw, sh, w, h, x, y);
  const View v = cameraView(e);
  const float k = v.h / sh;
  rect[0] = v.centre.x - v.w / 2 + x * k;
  rect[2] = rect[0] + w * k;
  rect[3] = v.centre.y + v.h / 2 - y * k;
  rect[1] = rect[3] - h * k;
}

void AdNetwork::placeBanners() {
  float sw, sh;
  screenDp(engine_, sw, sh);
  View v;
  bool haveView = false;
  for (auto& weak : all_) {
    auto ad = weak.lock();
    if (!ad || ad->kind() != AdKind::Banner) continue;
    auto& b = static_cast<AdBannerView&>(*ad);
    if (!b.visibleOnScreen()) {
      dropBannerView(b);
      continue;
    }
    // The camera is looked up once per pass, and not at all while no banner is visible.
    if (!haveView) {
      v = cameraView(engine_);
      haveView = true;
    }
    GameObject* o = b.view_.get();
    if (!o) {
      o = &engine_.createObject("AdBanner");
      o->markSurvivesSceneLoad();
      auto& s = addTo<SpriteRenderer>(engine_, *o);
      s.sprite = kPanelSprite;
      s.color = kSky;
      s.sortingOrder = kBannerOrder;
      GameObject& label = engine_.createObject("AdBannerLabel", o);
      auto& t = addTo<TextMesh>(engine_, label);
      // The text is set only when the picture is made. That is enough, because a new load takes
      // the picture down first, so a changed testAd_ gets a new label.
      t.text = std::string(b.testAd_ ? "Test ad: " : "") + "Advertisement";
      t.color = kCream;
      t.sortingOrder = kBannerOrder + 1;
      b.view_ = o->ref();
    }
    float w, h, x, y;
    bannerSizeDp(b.size(), sw, sh, w, h);
    bannerCornerDp(b, sw, sh, w, h, x, y);
    const float k = v.h / sh;  // world units per dp
    const Vec3 centre{v.centre.x - v.w / 2 + (x + w / 2) * k, v.centre.y + v.h / 2 - (y + h / 2) * k,
                      v.centre.z + kBannerDepth};
    o->setPosition(centre);
    o->setLocalScale({w * k / kPanelUnits, h * k / kPanelUnits, 1});
    if (o->childCount() > 0) {
      // The label keeps its letters upright whatever the strip's proportions.
      GameObject& label = o->child(0);
      const float sx = w * k / kPanelUnits, sy = h * k / kPanelUnits;
      // The parent stretches x by sx and y by sy, so this factor leaves sy on both axes. A strip
      // of 8.89 x 1.39 units has sx = 4.04 and sy = 0.63; the label's x scale is then 0.156, and
      // the text size below comes to 0.45 of the strip's height.
      label.setLocalScale({sy / sx, 1, 1});
      label.setLocalPosition({0, 0, -0.01f});
      if (auto* t = label.getComponent<TextMesh>()) t->size = 0.45f * kPanelUnits;
    }
  }
}

// --- state ------------------------------------------------------------------------------

ordered_json AdNetwork::state() const {
  ordered_json f;
  f["what"] = "state";
  f["initialized"] = initialized_;
  ordered_json kinds = ordered_json::object();
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
    const KindSettings& s = settings(k);
    ordered_json one{{"fill", s.fill}, {"delay", s.delay}, {"error", s.error}};
    if (k == AdKind::Rewarded) {
      one["duration"] = video_.duration;
      one["rewardType"] = video_.rewardType;
      one["rewardAmount"] = video_.rewardAmount;
    }
    kinds[adKindName(k)] = one;
  }
  f["settings"] = kinds;
  ordered_json ads = ordered_json::array();
  // Ads the game has let go of are skipped, while destroyed ones still held are listed with their
  // flag.
  for (const auto& w : all_) {
    auto ad = w.lock();
    if (!ad) continue;
    ordered_json a{{"ad", ad->id()}, {"kind", adKindName(ad->kind())}, {"unit", ad->adUnitId()},
                   {"loading", ad->loading_}, {"loaded", ad->loaded_}, {"destroyed", ad->destroyed_}};
    if (ad->childDirected_) a["childDirected"] = true;
    if (!ad->rating_.empty()) a["maxAdContentRating"] = ad->rating_;
    if (ad->nonPersonalized_) a["nonPersonalized"] = true;
    if (ad->kind() == AdKind::Banner) {
      const auto& b = static_cast<const AdBannerView&>(*ad);
      a["shown"] = b.isShown();
      // The position is a number for a code and an [x, y] pair for a custom place, so readers must
      // accept both.
      if (b.positionCode() >= 0) a["position"] = b.positionCode();
      else a["position"] = ordered_json::array({b.x(), b.y()});
      a["onScreen"] = b.visibleOnScreen();
    }
    ads.push_back(a);
  }
  f["ads"] = ads;
  f["showing"] = shown_ ? ordered_json(shown_->id()) : ordered_json(nullptr);
  f["queued"] = queuedEvents();
  return f;
}

std::vector<AdUnitStatus> AdNetwork::units() const {
  std::vector<AdUnitStatus> out;
  for (const auto& w : all_) {
    auto ad = w.lock();
    if (!ad) continue;
    AdUnitStatus u;
    u.ad = ad->id();
    u.kind = ad->kind();
    u.unit = ad->adUnitId();
    u.loading = ad->loading_;
    u.loaded = ad->loaded_ && !ad->destroyed_;
    u.destroyed = ad->destroyed_;
    u.lastError = ad->lastError_;
    u.childDirected = ad->childDirected_;
    u.nonPersonalized = ad->nonPersonalized_;
    u.maxAdContentRating = ad->rating_;
    // For a banner this is worked out from its flags and place; another kind is on screen exactly
    // when shown_ holds it.
    if (ad->kind() == AdKind::Banner) u.onScreen = static_cast<const AdBannerView&>(*ad).visibleOnScreen();
    else u.onScreen = shown_ == ad;
    out.push_back(std::move(u));
  }
  return out;
}

}  // namespace sw
