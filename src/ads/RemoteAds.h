#pragma once
// The maker's own cross-promotion: a full-screen offer with a delayed close button, a
// rotating banner at the top or bottom, and a rotating more-games icon. What to promote is
// downloaded at start-up (CustomMoreGames.json, CustomBanner.json, CustomCP.json, one after
// another, each followed by its pictures one at a time) and rotated by priority. Also the
// loading overlay and touch blocker shown before every interstitial.
//
// A record's picture is kept only as far as its sprite shows it (cut right after decoding),
// pictures larger than any place shows are not decoded, and each kind's pictures share a
// memory budget: a document naming a hundred huge pictures cannot eat the device's memory.
//
// Sits on the first scene's full-screen canvas; takes its engine's RemoteAds slot when it
// wakes (Singletons.h) and survives every scene load. A copy brought by a scene loaded again
// destroys its own object. The banner state belongs to AdDirector, which this asks.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/PromoRecords.h"
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace sw {

template <class T>
class Binder;
class AdDirector;
class BoxCollider;
class Download;
class PictureJob;
class UIImage;
class UIText;

/// What the pictures are made from: a prefab by name, or an object of the scene to copy (kept
/// inactive there so that it never shows; its copies are made active). Written as a prefab
/// ("Name" or {"prefab": "Name"}) or as an object ({"ref": "id"}); a scene object lets the
/// template's buttons be wired to this component.
struct ObjectTemplate {
  std::string prefab;
  ObjectRef object;
  bool empty() const { return prefab.empty() && object.id().isNull(); }
};
template <>
struct FieldTraits<ObjectTemplate> {
  static const char* typeName() { return "object template"; }
  static void read(const nlohmann::json& j, ObjectTemplate& out, LoadContext& ctx);
  static nlohmann::json write(const ObjectTemplate& t);
};

// Scene lists of records, written with the records' own field names.
template <>
struct FieldTraits<CPData> {
  static const char* typeName() { return "offer record"; }
  static void read(const nlohmann::json& j, CPData& out, LoadContext& ctx);
  static nlohmann::json write(const CPData& r);
};
template <>
struct FieldTraits<CpBanData> {
  static const char* typeName() { return "banner record"; }
  static void read(const nlohmann::json& j, CpBanData& out, LoadContext& ctx);
  static nlohmann::json write(const CpBanData& r);
};
template <>
struct FieldTraits<CpIconData> {
  static const char* typeName() { return "icon record"; }
  static void read(const nlohmann::json& j, CpIconData& out, LoadContext& ctx);
  static nlohmann::json write(const CpIconData& r);
};

class RemoteAds : public Component {
 public:
  // Settings paths of the documents' addresses.
  static constexpr const char* kIconsUrlSetting = "crossPromo.customMoreGames";
  static constexpr const char* kBannerUrlSetting = "crossPromo.customBanner";
  static constexpr const char* kOfferUrlSetting = "crossPromo.customCp";
  // Sprite cuts, in picture pixels, per orientation.
  static constexpr int kOfferPortraitW = 900, kOfferPortraitH = 1600;
  static constexpr int kOfferLandscapeW = 1600, kOfferLandscapeH = 900;
  static constexpr int kBannerPortraitW = 737, kBannerPortraitH = 116;
  static constexpr int kBannerLandscapeW = 1357, kBannerLandscapeH = 90;
  static constexpr int kIconSize = 512;
  /// The largest picture any place of the promotion shows: the offer's long side both ways
  /// (a picture larger than this has pixels no orientation ever shows; it is not decoded).
  static constexpr int kLargestShown = 1600;
  /// Pixel memory the promotion's pictures of each kind may keep, all records together. A
  /// record past it keeps its place and shows its template's picture, with one log line.
  static constexpr size_t kIconBudgetBytes = size_t(16) << 20;
  static constexpr size_t kBannerBudgetBytes = size_t(8) << 20;
  static constexpr size_t kOfferBudgetBytes = size_t(48) << 20;

  std::vector<CPData> cpDataObj;
  std::vector<CpBanData> BanDataObj;
  std::vector<CpIconData> IconDataObj;
  ObjectTemplate CPImage_Prefab;
  ObjectTemplate Ban_Prefab;
  ObjectTemplate CPImage_portraitPrefab;
  ObjectTemplate CPImage_landscapePrefab;
  ObjectTemplate Banner_portraitPrefab;
  ObjectTemplate BottomBan_portraitPrefab;
  ObjectTemplate Banner_landscapePrefab;
  ObjectTemplate BottomBan_landscapePrefab;
  ObjectRef PortraitBg_Top;
  ObjectRef PortraitBg_Bottom;
  ObjectRef LandScapeBgTop;
  ObjectRef LandScapeBgBottom;
  ObjectRef MyIcon;
  ObjectRef MyCPImage;
  ObjectTemplate icon_prefab;
  ObjectRef MyBanTop;
  ObjectRef MyBanBottom;
  ObjectRef LandScape_Loading;
  ObjectRef Portrait_Loading;
  Ref<UIText> Descrip;
  std::vector<CpIconData> IconSortedData;
  std::vector<CPData> cpSortedData;
  std::vector<CpBanData> BanSortedData;
  std::string icons_Json_Url;
  std::string banner_Json_Url;
  std::string inter_Json_Url;
  std::string CpURLResponseText;
  std::string iconURLResponseText;
  std::string BanURLResponseText;
  CPData CpObj;
  CpBanData BanObj;
  CpIconData IconObj;
  bool added = false;
  bool isHideMoreFun = false;
  bool isHideBanner = false;
  std::vector<Ref<UIImage>> ChangingIcons;
  std::vector<Ref<UIImage>> CP_images;
  std::vector<Ref<UIImage>> ChangingBan;
  int IconID = 0;
  int Ban_ID = 0;
  int Ad_Id = 0;
  int Close_wait = 0;
  bool isBannerShowing = false;
  bool isIconShowing = false;
  bool isCpOn = false;
  bool isIconOn = false;
  bool isBannerOn = false;
  bool isFromCp = false;

  /// The registered instance of this engine; when none is, the first active RemoteAds of
  /// the loaded scenes is registered and kept across scene loads. Null when there is none.
  static RemoteAds* Instance(Engine& engine);

  // --- called by AdDirector ----------------------------------------------------------------
  /// Shows the loading overlay and adds a touch blocker; both go after 3 s.
  void ShowLoading();
  /// Hides the loading overlay; removes one touch blocker unless an offer is on screen.
  void HideLoading();
  /// Shows the next offer (when the offers have arrived).
  void ShowCustomCP();
  void ShowCustomBanner();
  void HideCustomBanner();
  void ShowCustomIcon();
  void HideCustomIcon();

  // --- start-up and the stages ----------------------------------------------------------------
  void ResponseGetFunc();
  Routine IconResponseGet();
  Routine LoadIcons();
  Routine BanResponseGet();
  Routine LoadBanImages();
  Routine ResponseGet();
  Routine LoadImage();

  // --- rotations, countdown, clicks --------------------------------------------------------------
  Routine ShowCloseBtn();
  Routine ChangeBanImage();
  Routine ChangeMoreGameIcon();
  void onCloseClick();
  void OnImageClick(ObjectRef gameName);
  void OnBanClick(ObjectRef gameName);
  void OnIconClick(ObjectRef gameName);

  /// Touch blockers on the main camera's object that this component added.
  int touchBlockerCount() const;

  void awake() override;
  void start() override;

  static void bind(Binder<RemoteAds>& b);

 private:
  AdDirector* director() const;
  bool portrait() const;
  int bannerPosition() const;
  // A new instance of a template under `parent` (null: at the root); null when none is made.
  ObjectRef make(const ObjectTemplate& t, GameObject* parent, const char* what);
  std::shared_ptr<Download> fetch(const std::string& url, bool picture, const char* what);
  GameObject& bannerStrip() const;
  void addTouchBlocker();
  void removeTouchBlocker();
  void openStorePage(const ObjectRef& named);
  // Pixel memory kept by the pictures of one kind, against its budget.
  struct PictureBudget {
    const char* kind;  // "icons", for the log line
    size_t limit = 0;
    size_t used = 0;
    bool told = false;  // the one line past the budget is written
  };
  // True when a picture cut to `cut` still fits; otherwise false, telling it once.
  bool fitsBudget(PictureBudget& budget, Vec2 cut);
  // Hands a finished picture download to the decoding thread, to be cut to `cut`; null (and
  // a log line) when the download failed.
  std::shared_ptr<PictureJob> decodeLater(const Download& d, const std::string& package, Vec2 cut);
  // Cuts the sprite from a decoded picture and shows it on `image`.
  void applyPicture(UIImage* image, PictureJob& job, Vec2 cut, Vec2 pivot, const std::string& package,
                    PictureBudget& budget);
  void hideAllBanners();
  // Fetches one document and reads its records; the named routines of the stages are its
  // entries (IconResponseGet, BanResponseGet, ResponseGet).
  template <class R>
  struct RecordStage;
  template <class R>
  Routine fetchRecords(RecordStage<R> stage);
  // Makes one entry per sorted record and fetches its picture, one at a time (LoadIcons,
  // LoadBanImages, LoadImage). Each kind's own steps:
  template <class R>
  struct PictureStage;
  template <class R>
  Routine loadPictures(PictureStage<R> stage);
  ObjectRef placeIcon();
  void finishIcon(GameObject& o, const std::string& package);
  void iconsLoaded();
  ObjectRef placeBanner();
  void finishBanner(GameObject& o, const std::string& package);
  void bannersLoaded();
  ObjectRef placeOffer();
  void finishOffer(GameObject& o, const std::string& package);
  void offersLoaded();

  std::vector<Ref<BoxCollider>> blockers_;
  PictureBudget iconBudget_{"icons", kIconBudgetBytes};
  PictureBudget bannerBudget_{"banners", kBannerBudgetBytes};
  PictureBudget offerBudget_{"offers", kOfferBudgetBytes};
};

}  // namespace sw
