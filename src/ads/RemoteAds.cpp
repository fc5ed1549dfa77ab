/*
 * Runs the game's own promotion of other games: icons, banners and full-screen offers. The
 * downloads form one chain in that order: a kind's document is fetched, parsed and sorted, then
 * each record gets a scene object and its picture, and the kind's closing step may start the next
 * kind. Entry i of an image list belongs to entry i of the sorted records, and an entry's object
 * is named after its package, from which a click builds the store link. Show methods display
 * nothing until their kind has loaded. Routines are started by the names given in bind.
 */
#include "ads/RemoteAds.h"

#include <algorithm>

#include "ads/AdDirector.h"
#include "platform/ads/AdNetwork.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PictureDecodeThread.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/GameConfig.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/ParentalGate.h"
#include "platform/services/RemoteSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PictureStore.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace sw {

using nlohmann::json;

// --- scene lists of records ------------------------------------------------------------------

namespace {

template <class M>
void readField(const json& j, M& out, LoadContext& ctx) {
  FieldTraits<M>::read(j, out, ctx);
}
template <class M>
json writeField(const M& value) {
  return FieldTraits<M>::write(value);
}

// A record in a scene file is an object of the table's field names, each optional.
template <class R>
void readRecord(const json& j, R& out, LoadContext& ctx) {
  if (!j.is_object()) throwFieldType("a record object", j);
  // Filled on the side: absent fields keep the record's defaults, and out stays as it was when
  // something throws.
  R r;
  for (const RecordField<R>& f : R::table.fields) {
    auto it = j.find(f.name);
    if (it == j.end()) continue;
    try {
      std::visit([&](auto member) { readField(*it, r.*member, ctx); }, f.member);
    } catch (const DataError& e) {
      throw DataError(std::string(f.name) + ": " + e.what());
    }
  }
  const auto& fields = R::table.fields;
  // Scene files use the member names, not the document keys, so "priority" in a scene's offer is
  // refused here while "CpPriority" is read. A misspelt name therefore fails loudly instead of
  // leaving a default behind.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(fields.begin(), fields.end(), [&](const RecordField<R>& f) { return it.key() == f.name; }))
      throw DataError("unknown key \"" + it.key() + "\"");
  out = std::move(r);
}

template <class R>
json writeRecord(const R& r) {
  json j = json::object();
  for (const RecordField<R>& f : R::table.fields)
    std::visit([&](auto member) { j[f.name] = writeField(r.*member); }, f.member);
  return j;
}

}  // namespace

void FieldTraits<ObjectTemplate>::read(const json& j, ObjectTemplate& out, LoadContext& ctx) {
  ObjectTemplate t;
  // Three forms are told apart: an object with "ref" points to an object, null leaves the template
  // empty, and anything else is read as a prefab reference. At most one of the two members gets
  // set.
  if (j.is_object() && j.contains("ref")) FieldTraits<ObjectRef>::read(j, t.object, ctx);
  else if (!j.is_null()) {
    PrefabRef p;
    FieldTraits<PrefabRef>::read(j, p, ctx);
    t.prefab = p.name;
  }
  out = std::move(t);
}

json FieldTraits<ObjectTemplate>::write(const ObjectTemplate& t) {
  if (!t.object.id().isNull()) return FieldTraits<ObjectRef>::write(t.object);
  return FieldTraits<PrefabRef>::write(PrefabRef{t.prefab});
}

void FieldTraits<CPData>::read(const json& j, CPData& out, LoadContext& ctx) { readRecord(j, out, ctx); }
json FieldTraits<CPData>::write(const CPData& r) { return writeRecord(r); }
void FieldTraits<CpBanData>::read(const json& j, CpBanData& out, LoadContext& ctx) { readRecord(j, out, ctx); }
json FieldTraits<CpBanData>::write(const CpBanData& r) { return writeRecord(r); }
void FieldTraits<CpIconData>::read(const json& j, CpIconData& out, LoadContext& ctx) { readRecord(j, out, ctx); }
json FieldTraits<CpIconData>::write(const CpIconData& r) { return writeRecord(r); }

// --- images and their buttons ------------------------------------------------------------------

namespace {

UIButton* buttonOf(const Ref<UIImage>& image) {
  UIImage* i = image.get();
  return i ? i->gameObject().getComponent<UIButton>() : nullptr;
}

// Switches the components, not the object, so the children keep their own state and have to be
// switched separately.
void setImageAndButton(const Ref<UIImage>& image, bool on) {
  if (UIImage* i = image.get()) {
    i->setEnabled(on);
    if (UIButton* b = buttonOf(image)) b->setEnabled(on);
  }
}

// The image element's object; a missing one ends the step, as any missing object does.
GameObject& objectOf(const Ref<UIImage>& image) { return (*image).gameObject(); }

}  // namespace

// --- singleton ------------------------------------------------------------------------------------

RemoteAds* RemoteAds::Instance(Engine& engine) {
  // Null when no instance is registered or found, so callers must check. One found by the search
  // is claimed and marked to survive scene loads at once, as awake does for itself.
  if (RemoteAds* r = engine.singletons().get<RemoteAds>()) return r;
  RemoteAds* found = engine.findObjectOfType<RemoteAds>();
  if (found) {
    engine.singletons().claim(*found);
    found->gameObject().markSurvivesSceneLoad();
  }
  return found;
}

AdDirector* RemoteAds::director() const { return AdDirector::Instance(engine()); }

bool RemoteAds::portrait() const { return engine().services().portrait; }

// 0 means the top and any other value the bottom; without a director it is the top.
int RemoteAds::bannerPosition() const {
  const AdDirector* d = director();
  return d ? d->bannerPosition : 0;
}

void RemoteAds::awake() {
  if (auto* canvas = getComponent<Canvas>())
    canvas->referenceResolution = portrait() ? Vec2{900, 1600} : Vec2{1600, 900};
  // A second instance destroys its whole object and returns before it is marked to survive or
  // reads any setting, so the first one stays in charge.
  if (!engine().singletons().claim(*this)) {
    engine().destroy(gameObject());
    return;
  }
  gameObject().markSurvivesSceneLoad();
  // Only empty addresses are filled, so one set in the scene takes precedence over the
  // configuration.
  if (const GameConfig* config = engine().services().config) {
    auto fill = [config](std::string& field, const char* path) {
      if (field.empty()) field = config->getString(path);
    };
    fill(icons_Json_Url, kIconsUrlSetting);
    fill(banner_Json_Url, kBannerUrlSetting);
    fill(inter_Json_Url, kOfferUrlSetting);
  }
}

// Picks the templates once, from the orientation and banner position at this moment; placeBanner
// and placeOffer use them later. This comes before the connection check, so the choice is made
// offline too, while the download chain is not started.
void RemoteAds::start() {
  const bool p = portrait();
  const bool bottom = bannerPosition() != 0;
  CPImage_Prefab = p ? CPImage_portraitPrefab : CPImage_landscapePrefab;
  Ban_Prefab = p ? (bottom ? BottomBan_portraitPrefab : Banner_portraitPrefab)
                 : (bottom ? BottomBan_landscapePrefab : Banner_landscapePrefab);
  if (!engine().services().internetReachable) {
    log("Error. Check internet connection!");
    return;
  }
  invoke("ResponseGetFunc", 0.1f);
}

// Without remote settings the content counts as switched on. The director is told either way, but
// switching it off stops the downloads of all three kinds, since the icon document heads the
// chain.
void RemoteAds::ResponseGetFunc() {
  const RemoteSettings* remote = engine().services().remote;
  const bool on = remote ? remote->getBool("EnableCustomCp", true) : true;
  if (AdDirector* d = director()) d->setCustomContent(on);
  if (on) startCoroutine("IconResponseGet");
}

// --- downloads ------------------------------------------------------------------------------------

ObjectRef RemoteAds::make(const ObjectTemplate& t, GameObject* parent, const char* what) {
  // A template that names an object does not fall back to the prefab, even if that object is gone:
  // the result is then null and logged. A copied object is switched on, as its source may be
  // inactive.
  ObjectRef made;
  if (!t.object.id().isNull()) {
    if (GameObject* source = t.object.get()) {
      made = engine().scenes().instantiate(*source, parent);
      if (GameObject* o = made.get()) o->setActive(true);
    }
  } else if (!t.prefab.empty()) {
    made = engine().scenes().instantiate(t.prefab, parent);
  }
  if (!made) log(std::string("RemoteAds: no ") + what + " could be made from its template");
  return made;
}

std::shared_ptr<Download> RemoteAds::fetch(const std::string& url, bool picture, const char* what) {
  HttpClient* http = engine().services().http;
  if (!http) {
    log(std::string("RemoteAds: no downloads in this run; ") + what + " not fetched");
    return nullptr;
  }
  return http->get(url, picture ? Download::Kind::Picture : Download::Kind::Document);
}

bool RemoteAds::fitsBudget(PictureBudget& budget, Vec2 cut) {
  // The full size of the cut picture, at 4 bytes a pixel, is tested before the download, so
  // nothing is fetched that might not fit. A cut of 512 by 512 would need 1,048,576 bytes, which
  // is 1 MB of the limit. The refusal is logged once per budget.
  const size_t most = static_cast<size_t>(cut.x) * static_cast<size_t>(cut.y) * 4;
  if (budget.used + most <= budget.limit) return true;
  if (!budget.told) {
    budget.told = true;
    log(std::string("RemoteAds: the ") + budget.kind + "' pictures have used their " +
        std::to_string(budget.limit >> 20) + " MB; later " + budget.kind + " show their template's picture");
  }
  return false;
}

// Null when the download failed; otherwise a job that has to be waited on before its result is
// used. loadPictures releases the download only after this call, so the decoder is given the bytes
// first.
std::shared_ptr<PictureJob> RemoteAds::decodeLater(const Download& d, const std::string& package, Vec2 cut) {
  if (!d.ok()) {
    // The entry keeps its place in the rotation and shows its template's own picture.
    log("RemoteAds: picture of " + package + " not fetched: " + d.error());
    return nullptr;
  }
  PictureLimits limits;
  limits.shownWidth = limits.shownHeight = kLargestShown;
  limits.keepWidth = static_cast<int>(cut.x);
  limits.keepHeight = static_cast<int>(cut.y);
  return PictureDecodeThread::instance(engine()).decode(d.bytes(), limits);
}

void RemoteAds::applyPicture(UIImage* image, PictureJob& job, Vec2 cut, Vec2 pivot, const std::string& package,
                             PictureBudget& budget) {
  if (!image) return;
  if (!job.ok()) {
    log("RemoteAds: picture of " + package + " not usable: " + job.error());
    return;
  }
  // Decoded already cut down to the sprite, so the sprite holds nothing it does not show.
  DecodedPicture picture = job.take();
  // Read before the move below, which takes the pixels away. The budget grows by the real size,
  // not by the upper bound that fitsBudget tested.
  budget.used += picture.rgba.size();
  auto stored = PictureStore::instance(engine()).add(std::move(picture));
  image->setOverrideSprite(cutSprite(std::move(stored), static_cast<int>(cut.x), static_cast<int>(cut.y), pivot));
}

// --- the documents ---------------------------------------------------------------------------------

// One document's stage: where it is, where its text and records go, and what comes next.
template <class R>
struct RemoteAds::RecordStage {
  // Member pointers let one routine serve all three kinds. The callers fill these by position in
  // braces, so the order of the fields matters.
  std::string RemoteAds::*url;
  std::string RemoteAds::*response;    // the text as it came
  std::vector<R> RemoteAds::*records;  // in document order
  std::vector<R> RemoteAds::*sorted;
  const char* without;                 // what the run goes without when the document fails
  const char* next;                    // the routine that fetches the pictures
  bool AdDirector::*gate = nullptr;    // when set, that director switch must be on for `next`
};

// The stage comes by value because the coroutine outlives the call: its frame needs a copy, as a
// reference to the caller's temporary would dangle after the first wait.
template <class R>
Routine RemoteAds::fetchRecords(RecordStage<R> stage) {
  const std::string document = R::table.document;
  auto d = fetch(this->*stage.url, false, document.c_str());
  // Every early exit in this routine also ends the chain, because the next kind is started only
  // after the pictures stage. That is why the message for the icons speaks of missing banners and
  // offers as well.
  if (!d) co_return;
  co_await d->wait();
  if (!d->ok()) {
    log("RemoteAds: " + document + " not fetched (" + d->error() + "); " + stage.without);
    co_return;
  }
  this->*stage.response = d->text();
  d->release();
  std::vector<R> records;
  std::vector<std::string> notes;
  std::string error;
  const RecordContext ctx{engine().services().packageId, portrait()};
  const bool ok = buildRecords(this->*stage.response, ctx, records, error, notes);
  for (const auto& n : notes) log("RemoteAds: " + document + ": " + n);
  if (!ok) {
    log("RemoteAds: " + document + " refused: " + error + "; " + stage.without);
    co_return;
  }
  std::vector<R>& all = this->*stage.records;
  // Downloaded records join those the scene already lists. Since the sort is stable, a scene
  // record stands before a downloaded one of the same priority.
  all.insert(all.end(), records.begin(), records.end());
  this->*stage.sorted = sortRecords(all);
  // bannersLoaded has tested the offers' switch already, but it can change while the document is
  // on its way. Only the offers set a gate, and without a director it counts as closed.
  if (stage.gate) {
    AdDirector* ad = director();
    if (!ad || !(ad->*stage.gate)) co_return;
  }
  startCoroutine(stage.next);
}

Routine RemoteAds::IconResponseGet() {
  return fetchRecords<CpIconData>({&RemoteAds::icons_Json_Url, &RemoteAds::iconURLResponseText, &RemoteAds::IconDataObj,
                                   &RemoteAds::IconSortedData, "no custom icons, banners or offers", "LoadIcons"});
}

Routine RemoteAds::BanResponseGet() {
  return fetchRecords<CpBanData>({&RemoteAds::banner_Json_Url, &RemoteAds::BanURLResponseText, &RemoteAds::BanDataObj,
                                  &RemoteAds::BanSortedData, "no custom banners or offers", "LoadBanImages"});
}

Routine RemoteAds::ResponseGet() {
  return fetchRecords<CPData>({&RemoteAds::inter_Json_Url, &RemoteAds::CpURLResponseText, &RemoteAds::cpDataObj,
                               &RemoteAds::cpSortedData, "no custom offers", "LoadImage", &AdDirector::EnableCustomCP});
}

// --- the pictures ----------------------------------------------------------------------------------

// One kind's pictures: where its sorted records and their images are, how a picture is cut,
// and the kind's own steps for a new entry, a finished one and the end.
template <class R>
struct RemoteAds::PictureStage {
  // place makes an entry, finish completes it with or without its picture, and done runs once
  // after the last record, even when there were no records.
  std::vector<R> RemoteAds::*records;
  std::vector<Ref<UIImage>> RemoteAds::*images;
  PictureBudget RemoteAds::*budget;
  const char* kind;  // "icon", for the log lines
  const char* what;  // "an icon picture"
  Vec2 portraitCut, landscapeCut, pivot;
  ObjectRef (RemoteAds::*place)();
  void (RemoteAds::*finish)(GameObject& entry, const std::string& package);
  void (RemoteAds::*done)();
};

template <class R>
Routine RemoteAds::loadPictures(PictureStage<R> stage) {
  std::vector<Ref<UIImage>>& images = this->*stage.images;
  // One slot per sorted record, empty until its object exists. A slot whose template failed stays
  // empty rather than being removed, so the indexes still match the sorted list.
  images.assign((this->*stage.records).size(), Ref<UIImage>());
  for (size_t i = 0; i < (this->*stage.records).size(); ++i) {
    // A copy, because the routine pauses below and the list could change meanwhile; package refers
    // into this copy.
    const R record = (this->*stage.records)[i];
    const std::string& package = record.*R::table.package;
    if (GameObject* entry = (this->*stage.place)().get()) {
      images[i] = Ref<UIImage>(entry->getComponent<UIImage>());
      if (!images[i]) log(std::string("RemoteAds: the ") + stage.kind + " template has no UIImage");
    }
    PictureBudget& budget = this->*stage.budget;
    const Vec2 cut = portrait() ? stage.portraitCut : stage.landscapeCut;
    // Pictures are loaded one after another. When the budget is spent, d is null, both waits are
    // skipped and the entry goes on with its template's picture.
    auto d = fitsBudget(budget, cut) ? fetch(record.*R::table.picture, true, stage.what) : nullptr;
    std::shared_ptr<PictureJob> job;
    if (d) {
      co_await d->wait();
      job = decodeLater(*d, package, cut);
      d->release();
      if (job) co_await job->wait();  // decoded off the main thread, handed over on a later step
    }
    // Looked up again after the waits, since the object may have been destroyed in between. finish
    // runs even without a picture, so the entry still gets its package name.
    if (UIImage* image = images[i].get()) {
      if (job) applyPicture(image, *job, cut, stage.pivot, package, budget);
      (this->*stage.finish)(image->gameObject(), package);
    }
  }
  (this->*stage.done)();
}

Routine RemoteAds::LoadIcons() {
  const Vec2 cut{kIconSize, kIconSize};
  return loadPictures<CpIconData>({&RemoteAds::IconSortedData, &RemoteAds::ChangingIcons, &RemoteAds::iconBudget_,
                                   "icon", "an icon picture", cut, cut, {1, 0.5f}, &RemoteAds::placeIcon,
                                   &RemoteAds::finishIcon, &RemoteAds::iconsLoaded});
}

Routine RemoteAds::LoadBanImages() {
  return loadPictures<CpBanData>({&RemoteAds::BanSortedData, &RemoteAds::ChangingBan, &RemoteAds::bannerBudget_,
                                  "banner", "a banner picture", {kBannerPortraitW, kBannerPortraitH},
                                  {kBannerLandscapeW, kBannerLandscapeH}, {1, 1}, &RemoteAds::placeBanner,
                                  &RemoteAds::finishBanner, &RemoteAds::bannersLoaded});
}

Routine RemoteAds::LoadImage() {
  return loadPictures<CPData>({&RemoteAds::cpSortedData, &RemoteAds::CP_images, &RemoteAds::offerBudget_, "offer",
                               "an offer picture", {kOfferPortraitW, kOfferPortraitH},
                               {kOfferLandscapeW, kOfferLandscapeH}, {1, 1}, &RemoteAds::placeOffer,
                               &RemoteAds::finishOffer, &RemoteAds::offersLoaded});
}

ObjectRef RemoteAds::placeIcon() {
  GameObject& holder = *MyIcon;
  const ObjectRef made = make(icon_prefab, nullptr, "icon");
  if (GameObject* icon = made.get()) {
    icon->setPosition(holder.position());
    icon->setRotation(Quat{});
    icon->setActive(true);
    // Into the holder without moving in the world.
    const Vec3 world = icon->position();
    const Vec3 worldScale = icon->lossyScale();
    icon->setParent(&holder);
    icon->setPosition(world);
    icon->setRotation(Quat{});
    icon->setLocalScale(unscaled(worldScale, holder.lossyScale()));
  }
  return made;
}

void RemoteAds::finishIcon(GameObject& o, const std::string& package) {
  // Replaces the scale and anchored position left by placeIcon: the icon ends at its anchor with
  // local scale 1. The name is more than a label, as ChangeMoreGameIcon passes it to the button
  // and openStorePage reads the package from the clicked object's name.
  o.setLocalScale({1, 1, 1});
  if (auto* e = o.getComponent<UIElement>()) e->anchoredPosition = {0, 0};
  o.setName(package);
}

void RemoteAds::iconsLoaded() {
  // Set first, because ShowCustomIcon shows nothing while it is false. Offers are started from
  // bannersLoaded, so with custom banners switched off the chain ends here and no offers load
  // either.
  isIconOn = true;
  AdDirector* ad = director();
  if (ad && ad->EnableCustomIcon && !isHideMoreFun) ShowCustomIcon();
  if (ad && ad->EnableCustomBanner) startCoroutine("BanResponseGet");
  MyIcon->setActive(true);
}

ObjectRef RemoteAds::placeBanner() {
  GameObject& holder = bannerPosition() != 0 ? *MyBanBottom : *MyBanTop;
  return make(Ban_Prefab, &holder, "banner");
}

void RemoteAds::finishBanner(GameObject& o, const std::string& package) {
  o.setName(package);
  o.setActive(true);
}

void RemoteAds::bannersLoaded() {
  // Opens the way for ShowCustomBanner, which starts no rotation while this is false.
  isBannerOn = true;
  AdDirector* ad = director();
  if (ad && ad->EnableCustomBanner && !isHideBanner && ad->bannerState() == BannerState::Open) {
    // No network banner is up: drop the failed one and ask for a new one.
    ad->HideBanner();
    ad->ShowBanner();
  }
  if (bannerPosition() != 0) MyBanBottom->setActive(true);
  else MyBanTop->setActive(true);
  ad = director();
  if (ad && ad->EnableCustomCP) startCoroutine("ResponseGet");
}

ObjectRef RemoteAds::placeOffer() { return make(CPImage_Prefab, &*MyCPImage, "offer"); }

// Only named here; ShowCustomCP enables its image, button and frame when its turn comes.
void RemoteAds::finishOffer(GameObject& o, const std::string& package) { o.setName(package); }

void RemoteAds::offersLoaded() { isCpOn = true; }

// --- loading overlay and touch blocker -------------------------------------------------------------

void RemoteAds::addTouchBlocker() {
  // A flat 10 by 10 box at z 5 is put on the main camera's object. Each call adds one more box, so
  // every call needs its own removeTouchBlocker.
  Camera* cam = Camera::main(engine());
  if (!cam) {
    log("RemoteAds: no main camera for the touch blocker");
    return;
  }
  auto& box = engine().addComponent<BoxCollider>(cam->gameObject());
  box.center = {0, 0, 5};
  box.size = {10, 10, 0};
  blockers_.push_back(Ref<BoxCollider>(&box));
}

void RemoteAds::removeTouchBlocker() {
  // Boxes that have been destroyed, for example along with their camera, leave empty references;
  // dropping these first makes the dereferences below valid.
  std::erase_if(blockers_, [](const Ref<BoxCollider>& b) { return !b; });
  Camera* cam = Camera::main(engine());
  if (!cam) return;
  for (auto it = blockers_.rbegin(); it != blockers_.rend(); ++it) {
    if (&(*it)->gameObject() == &cam->gameObject()) {
      engine().destroy(**it);
      // A reverse iterator's base lies one past its element: with three boxes and it at the last,
      // it.base() is the end and std::next(it).base() is index 2. The box is destroyed first,
      // since erasing drops the reference to it.
      blockers_.erase(std::next(it).base());
      return;
    }
  }
}

int RemoteAds::touchBlockerCount() const {
  Camera* cam = Camera::main(engine());
  if (!cam) return 0;
  int n = 0;
  for (const auto& b : blockers_)
    if (BoxCollider* box = b.get(); box && &box->gameObject() == &cam->gameObject()) ++n;
  return n;
}

void RemoteAds::ShowLoading() {
  addTouchBlocker();
  if (portrait()) Portrait_Loading->setActive(true);
  else LandScape_Loading->setActive(true);
  invoke("HideLoading", 3);
}

void RemoteAds::HideLoading() {
  // An offer on screen has taken over the blocker; onCloseClick removes it then.
  if (!isFromCp) removeTouchBlocker();
  if (portrait()) Portrait_Loading->setActive(false);
  else LandScape_Loading->setActive(false);
}

// --- custom offer ------------------------------------------------------------------------------------

void RemoteAds::ShowCustomCP() {
  if (!isCpOn) return;
  if (CP_images.empty() || cpSortedData.empty()) {
    // Nothing to show: taking the blocker over here would leave it up with no close button.
    log("RemoteAds: no custom offer to show");
    return;
  }
  if (Ad_Id < 0 || Ad_Id >= static_cast<int>(CP_images.size())) Ad_Id = 0;
  // Must be set before HideLoading, which would otherwise remove the touch blocker that the offer
  // still needs.
  isFromCp = true;
  HideLoading();
  if (AdDirector* ad = director(); ad && !ad->isHideAllBanner()) ad->HideBanner();
  for (const auto& image : CP_images) {
    if (!image) continue;
    setImageAndButton(image, false);
    GameObject& o = objectOf(image);
    if (o.childCount() > 0) o.child(0).setActive(false);
    for (int j = 0; j < o.childCount(); ++j) o.child(j).setActive(false);
  }
  const Ref<UIImage>& current = CP_images[static_cast<size_t>(Ad_Id)];
  const CPData& record = cpSortedData[static_cast<size_t>(Ad_Id)];
  if (UIText* d = Descrip.get()) d->text = record.CpDescription;
  setImageAndButton(current, true);
  // The layout expected of an offer: child 0 is the frame, the frame's child 1 is the countdown,
  // and that one's child 0 holds its text.
  GameObject& frame = objectOf(current).child(0);
  frame.setActive(true);
  // The seconds that ShowCloseBtn counts down; the families limit below can only shorten them, so
  // a record asking for less keeps its own wait.
  Close_wait = record.CloseBtnWait;
  // Under the children's rules every offer can be closed within a few seconds.
  if (const AdDirector* ad = director(); ad && ad->families)
    Close_wait = std::min(Close_wait, AdDirector::kFamiliesCloseWithin);
  frame.child(1).setActive(true);
  startCoroutine("ShowCloseBtn");
}

// With Close_wait at 3 it shows 3, 2 and 1 for a second each and ends after 3 seconds. A wait of 0
// still shows "0" and takes one second, as the test comes after the pause.
Routine RemoteAds::ShowCloseBtn() {
  while (true) {
    {
      // The block keeps the frame reference from living across the wait, during which the object
      // may go.
      GameObject& frame = objectOf(CP_images.at(static_cast<size_t>(Ad_Id))).child(0);
      if (auto* t = frame.child(1).child(0).getComponent<UIText>()) t->text = std::to_string(Close_wait);
    }
    co_await WaitSeconds{1};
    --Close_wait;
    if (Close_wait > 0) continue;
    // Each tick reads the current offer: a countdown outliving its offer acts on the next.
    GameObject& picture = objectOf(CP_images.at(static_cast<size_t>(Ad_Id)));
    GameObject& frame = picture.child(0);
    for (int j = 0; j < picture.childCount(); ++j) {
      frame.child(j).setActive(true);
      frame.child(1).setActive(false);
    }
    co_return;
  }
}

// Undoes ShowCustomCP: the blocker goes, isFromCp lets HideLoading remove blockers again, and the
// banner is asked for unless all banners are to stay hidden.
void RemoteAds::onCloseClick() {
  removeTouchBlocker();
  isFromCp = false;
  if (UIText* d = Descrip.get()) d->text.clear();
  if (!CP_images.empty()) {
    if (Ad_Id < 0 || Ad_Id >= static_cast<int>(CP_images.size())) Ad_Id = 0;
    const Ref<UIImage>& current = CP_images[static_cast<size_t>(Ad_Id)];
    if (current) {
      setImageAndButton(current, false);
      GameObject& o = objectOf(current);
      for (int j = 0; j < o.childCount(); ++j) o.child(j).setActive(false);
    }
  }
  if (AdDirector* ad = director(); ad && !ad->isHideAllBanner()) ad->ShowBanner();
  // Moves on at closing, not at showing: three offers come up as 0, 1, 2 and then 0 again, lowest
  // priority number first.
  if (!CP_images.empty()) Ad_Id = (Ad_Id + 1) % static_cast<int>(CP_images.size());
}

// The object's name is the package id that the finish steps gave it. Without a configuration the
// link pattern is empty, and when no link can be built only a log line results.
void RemoteAds::openStorePage(const ObjectRef& named) {
  const std::string package = named->name();
  const GameConfig* config = engine().services().config;
  const std::string link = buildStoreLink(config ? config->getString("links.storeDetails") : std::string(), package);
  if (link.empty()) {
    log("RemoteAds: no store link for \"" + package + "\"");
    return;
  }
  openGuardedLink(engine(), link);
}

// Closing advances Ad_Id, so the package has to come from the clicked object and not from the
// current index.
void RemoteAds::OnImageClick(ObjectRef gameName) {
  onCloseClick();
  openStorePage(gameName);
}

// --- custom banner ------------------------------------------------------------------------------------

GameObject& RemoteAds::bannerStrip() const {
  const bool bottom = bannerPosition() != 0;
  if (portrait()) return bottom ? *PortraitBg_Bottom : *PortraitBg_Top;
  return bottom ? *LandScapeBgBottom : *LandScapeBgTop;
}

// Every banner object needs at least two children, which ChangeBanImage switches on together with
// the image.
void RemoteAds::hideAllBanners() {
  for (const auto& image : ChangingBan) {
    if (!image) continue;
    setImageAndButton(image, false);
    GameObject& o = objectOf(image);
    o.child(0).setActive(false);
    o.child(1).setActive(false);
  }
}

void RemoteAds::ShowCustomBanner() {
  // The wish to show is recorded even if the rotation cannot start yet; bannersLoaded reads it
  // when loading ends.
  isHideBanner = false;
  AdDirector* ad = director();
  if (ad) ad->cancelHideAll();
  // A second start would run two rotations at once, and an open network banner takes precedence
  // over the custom one.
  if (isBannerShowing || (ad && ad->isBannerOpened()) || !isBannerOn) return;
  startCoroutine("ChangeBanImage");
}

Routine RemoteAds::ChangeBanImage() {
  while (true) {
    {
      AdDirector* ad = director();
      if ((ad && ad->isHideAllBanner()) || isHideBanner) co_return;
    }
    isBannerShowing = true;
    if (ChangingBan.empty() || BanSortedData.empty()) co_return;  // nothing to rotate
    if (Ban_ID < 0 || Ban_ID >= static_cast<int>(ChangingBan.size())) Ban_ID = 0;
    const float refresh = BanSortedData[static_cast<size_t>(Ban_ID)].BanRefrestTime;
    hideAllBanners();
    if (const Ref<UIImage>& current = ChangingBan[static_cast<size_t>(Ban_ID)]) {
      setImageAndButton(current, true);
      GameObject& o = objectOf(current);
      o.child(0).setActive(true);
      o.child(1).setActive(true);
    }
    bannerStrip().setActive(true);
    // Advanced before the wait, so a rotation restarted meanwhile, as OnBanClick does, goes on
    // with the following banner. With 2 banners the index runs 0, 1, 0.
    Ban_ID = (Ban_ID + 1) % static_cast<int>(ChangingBan.size());
    co_await WaitSeconds{refresh};
    AdDirector* ad = director();
    // Checked again, since either hide request may have come during the wait; going on would ask
    // for a network banner in spite of it.
    if ((ad && ad->isHideAllBanner()) || isHideBanner) co_return;
    if (ad) {
      // A new network banner at every change: it takes over again once one loads.
      ad->HideBanner();
      ad->ShowBanner();
    }
  }
}

void RemoteAds::HideCustomBanner() {
  // Set before the early return, so that bannersLoaded respects the request when the banners
  // finish loading later.
  isHideBanner = true;
  if (!isBannerShowing) return;
  bannerStrip().setActive(false);
  isBannerShowing = false;
  // Without this, a ShowCustomBanner during the current wait would clear isHideBanner and leave
  // the old rotation running beside a new one.
  stopCoroutine("ChangeBanImage");
  hideAllBanners();
}

void RemoteAds::OnBanClick(ObjectRef gameName) {
  if (!isBannerOn) return;
  stopCoroutine("ChangeBanImage");
  openStorePage(gameName);
  startCoroutine("ChangeBanImage");
}

// --- custom icon ------------------------------------------------------------------------------------

void RemoteAds::ShowCustomIcon() {
  // Recorded before the checks, so iconsLoaded can still show the icons when loading ends.
  // isIconShowing keeps a second rotation from starting.
  isHideMoreFun = false;
  if (isIconShowing || !isIconOn) return;
  isIconShowing = true;
  MyIcon->parent()->setActive(true);
  startCoroutine("ChangeMoreGameIcon");
}

Routine RemoteAds::ChangeMoreGameIcon() {
  while (true) {
    if (isHideMoreFun) co_return;
    isIconShowing = true;
    if (ChangingIcons.empty() || IconSortedData.empty()) co_return;  // nothing to rotate
    if (IconID < 0 || IconID >= static_cast<int>(ChangingIcons.size())) IconID = 0;
    const float refresh = IconSortedData[static_cast<size_t>(IconID)].iconRefrestTime;
    for (const auto& icon : ChangingIcons)
      if (UIImage* i = icon.get()) i->setEnabled(false);
    // The button is the parent of the holder and takes the name of the icon on show, so its name
    // always fits the picture that is up.
    GameObject& button = *MyIcon->parent();
    if (UIImage* current = ChangingIcons[static_cast<size_t>(IconID)].get()) {
      current->setEnabled(true);
      button.setName(current->gameObject().name());
    } else {
      // No image exists for this entry; the package at the same index of the sorted list still
      // gives the button the right name.
      button.setName(IconSortedData[static_cast<size_t>(IconID)].iconGamePackage);
    }
    if (auto* b = button.getComponent<UIButton>()) b->setEnabled(true);
    IconID = (IconID + 1) % static_cast<int>(ChangingIcons.size());
    co_await WaitSeconds{refresh};
  }
}

void RemoteAds::HideCustomIcon() {
  // Set before the early return so that icons loaded later stay hidden. Stopping the routine below
  // keeps an old wait from waking up beside a new rotation.
  isHideMoreFun = true;
  if (!isIconShowing) return;
  isIconShowing = false;
  stopCoroutine("ChangeMoreGameIcon");
  MyIcon->parent()->setActive(false);
}

void RemoteAds::OnIconClick(ObjectRef gameName) {
  if (!isIconOn) return;
  // The index has already moved on, so the rotation begun again below continues with the next
  // icon.
  stopCoroutine("ChangeMoreGameIcon");
  openStorePage(gameName);
  startCoroutine("ChangeMoreGameIcon");
}

// --- reflection ------------------------------------------------------------------------------------

void RemoteAds::bind(Binder<RemoteAds>& b) {
  // The texts are the names scene data uses, so they must stay as they are, odd spellings
  // included, even if a member is renamed.
  b.field("cpDataObj", &RemoteAds::cpDataObj);
  b.field("BanDataObj", &RemoteAds::BanDataObj);
  b.field("IconDataObj", &RemoteAds::IconDataObj);
  b.field("CPImage_Prefab", &RemoteAds::CPImage_Prefab);
  b.field("Ban_Prefab", &RemoteAds::Ban_Prefab);
  b.field("CPImage_portraitPrefab", &RemoteAds::CPImage_portraitPrefab);
  b.field("CPImage_landscapePrefab", &RemoteAds::CPImage_landscapePrefab);
  b.field("Banner_portraitPrefab", &RemoteAds::Banner_portraitPrefab);
  b.field("BottomBan_portraitPrefab", &RemoteAds::BottomBan_portraitPrefab);
  b.field("Banner_landscapePrefab", &RemoteAds::Banner_landscapePrefab);
  b.field("BottomBan_landscapePrefab", &RemoteAds::BottomBan_landscapePrefab);
  b.field("PortraitBg_Top", &RemoteAds::PortraitBg_Top);
  b.field("PortraitBg_Bottom", &RemoteAds::PortraitBg_Bottom);
  b.field("LandScapeBgTop", &RemoteAds::LandScapeBgTop);
  b.field("LandScapeBgBottom", &RemoteAds::LandScapeBgBottom);
  b.field("MyIcon", &RemoteAds::MyIcon);
  b.field("MyCPImage", &RemoteAds::MyCPImage);
  b.field("icon_prefab", &RemoteAds::icon_prefab);
  b.field("MyBanTop", &RemoteAds::MyBanTop);
  b.field("MyBanBottom", &RemoteAds::MyBanBottom);
  b.field("LandScape_Loading", &RemoteAds::LandScape_Loading);
  b.field("Portrait_Loading", &RemoteAds::Portrait_Loading);
  b.field("Descrip", &RemoteAds::Descrip);
  b.field("IconSortedData", &RemoteAds::IconSortedData);
  b.field("cpSortedData", &RemoteAds::cpSortedData);
  b.field("BanSortedData", &RemoteAds::BanSortedData);
  b.field("icons_Json_Url", &RemoteAds::icons_Json_Url);
  b.field("banner_Json_Url", &RemoteAds::banner_Json_Url);
  b.field("inter_Json_Url", &RemoteAds::inter_Json_Url);
  b.field("CpURLResponseText", &RemoteAds::CpURLResponseText);
  b.field("iconURLResponseText", &RemoteAds::iconURLResponseText);
  b.field("BanURLResponseText", &RemoteAds::BanURLResponseText);
  b.field("CpObj", &RemoteAds::CpObj);
  b.field("BanObj", &RemoteAds::BanObj);
  b.field("IconObj", &RemoteAds::IconObj);
  b.field("added", &RemoteAds::added);
  // A scene can set these two to keep loaded icons or banners hidden until they are asked for.
  b.field("isHideMoreFun", &RemoteAds::isHideMoreFun);
  b.field("isHideBanner", &RemoteAds::isHideBanner);
  b.field("ChangingIcons", &RemoteAds::ChangingIcons);
  b.field("CP_images", &RemoteAds::CP_images);
  b.field("ChangingBan", &RemoteAds::ChangingBan);
  b.field("IconID", &RemoteAds::IconID);
  b.field("Ban_ID", &RemoteAds::Ban_ID);
  b.field("Ad_Id", &RemoteAds::Ad_Id);
  b.field("Close_wait", &RemoteAds::Close_wait);
  b.field("isBannerShowing", &RemoteAds::isBannerShowing);
  b.field("isIconShowing", &RemoteAds::isIconShowing);
  b.field("isCpOn", &RemoteAds::isCpOn);
  b.field("isIconOn", &RemoteAds::isIconOn);
  b.field("isBannerOn", &RemoteAds::isBannerOn);
  b.field("isFromCp", &RemoteAds::isFromCp);

  // HideLoading and ResponseGetFunc are also invoked by these names with a delay, so their texts
  // must match the calls above.
  b.method("ShowLoading", &RemoteAds::ShowLoading);
  b.method("HideLoading", &RemoteAds::HideLoading);
  b.method("ShowCustomCP", &RemoteAds::ShowCustomCP);
  b.method("ShowCustomBanner", &RemoteAds::ShowCustomBanner);
  b.method("HideCustomBanner", &RemoteAds::HideCustomBanner);
  b.method("ShowCustomIcon", &RemoteAds::ShowCustomIcon);
  b.method("HideCustomIcon", &RemoteAds::HideCustomIcon);
  b.method("ResponseGetFunc", &RemoteAds::ResponseGetFunc);
  b.method("onCloseClick", &RemoteAds::onCloseClick);
  b.method("OnImageClick", &RemoteAds::OnImageClick);
  b.method("OnBanClick", &RemoteAds::OnBanClick);
  b.method("OnIconClick", &RemoteAds::OnIconClick);
  // These are the names startCoroutine and stopCoroutine use, including the next entries of the
  // record stages, so a renamed routine has to change in both places.
  b.routine("IconResponseGet", &RemoteAds::IconResponseGet);
  b.routine("LoadIcons", &RemoteAds::LoadIcons);
  b.routine("BanResponseGet", &RemoteAds::BanResponseGet);
  b.routine("LoadBanImages", &RemoteAds::LoadBanImages);
  b.routine("ResponseGet", &RemoteAds::ResponseGet);
  b.routine("LoadImage", &RemoteAds::LoadImage);
  b.routine("ShowCloseBtn", &RemoteAds::ShowCloseBtn);
  b.routine("ChangeBanImage", &RemoteAds::ChangeBanImage);
  b.routine("ChangeMoreGameIcon", &RemoteAds::ChangeMoreGameIcon);
}

SW_REGISTER_COMPONENT(RemoteAds);

}  // namespace sw
