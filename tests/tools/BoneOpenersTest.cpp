// The bone openers and the retractor played with the finger: the one-piece opener turns its
// bone back and brings the drill, the two-piece opener turns child 3 and then child 0 before
// it does; let go away each goes home; a second hit while the bone is being opened changes
// nothing; a two-piece opener short of bone pieces never opens and says so once; the
// retractor pushes the bone layer aside while the picker comes in and stays there.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "../support/ToolWorld.h"
#include "effects/ScaleTo.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Registry.h"
#include "tools/DragBopener.h"
#include "tools/DragLegBopener.h"
#include "tools/DragRetracter.h"

namespace sw::testing {
namespace {

enum class Kind { OnePiece, TwoPiece, Retractor };

const char* nameOf(Kind k) {
  switch (k) {
    case Kind::OnePiece: return "DragBopener";
    case Kind::TwoPiece: return "DragLegBopener";
    case Kind::Retractor: return "DragRetracter";
  }
  return "?";
}

/// A tool at its home below the patient, its pointer (inactive) to the upper right, the next
/// tool inactive off screen to the right. The bone openers' working picture waits on the
/// bone; the bone is one piece or a holder of `pieces` pieces, each turned off its place and
/// with its own sound.
class BoneOpenersTest : public ToolWorld {
 public:
  static constexpr Vec3 kGrab{0.2f, 0.2f, 0};
  static constexpr Vec3 kAnimAt{1.5f, 0.8f, 0};
  static constexpr Vec3 kRetractPointer{1.2f, 0.4f, 0};
  static constexpr float kPieceZ[4] = {-25, 12, 14, 30};

  void build(Kind kind, int pieces = 4) {
    kind_ = kind;
    pointer = &boxed("Pointer", {}, nullptr, {0.6f, 0.6f, 1}, true, false);
    next = &object("Next", {8, -4.13f, 0}, nullptr, false);
    if (kind == Kind::Retractor) {
      pointer->setPosition(kRetractPointer);
      boneLayer = &object("BoneLayer", {0.2f, 0.5f, 0});
      tool = &boxed("Retractor", DragRetracter::kHome, nullptr, {1, 1.4f, 1});
      hint = &add<ScaleTo>(*tool);
      retracter = &add<DragRetracter>(*tool, [this](DragRetracter& r) {
        r.pointer = pointer->ref();
        r.BoneLayer = boneLayer->ref();
        r.Picker = next->ref();
      });
      steps(1);
      return;
    }
    anim = &object("OpenerAnim", kAnimAt, nullptr, false);
    bone = &object("Bone", {0.5f, 0.5f, 0});
    if (kind == Kind::OnePiece) {
      bone->setLocalRotation(Quat::fromZDeg(-20));
      sound(*bone, "bone_crack").setEnabledSilently(true);
    } else {
      for (int k = 0; k < pieces; ++k) {
        GameObject& p = object("Piece" + std::to_string(k), {-0.8f + 0.5f * static_cast<float>(k), 0, 0}, bone);
        p.setLocalRotation(Quat::fromZDeg(kPieceZ[k]));
        sound(p, ("piece" + std::to_string(k)).c_str()).setEnabledSilently(true);
      }
    }
    tool = &boxed("Opener", BoneOpener::kHome, nullptr, {1, 1, 1});
    add<MeshRenderer>(*tool);
    hint = &add<ScaleTo>(*tool);
    auto wire = [this](auto& o) {
      o.pointer = pointer->ref();
      o.Bone = bone->ref();
      o.drill = next->ref();
      o.OpenerAnim = anim->ref();
    };
    if (kind == Kind::OnePiece) {
      add<DragBopener>(*tool, wire);
    } else {
      add<DragLegBopener>(*tool, wire);
    }
    steps(1);
  }

  void pickUp() { press(tool->position() + kGrab); }
  void toolTo(Vec3 w) { dragTo(w + kGrab); }
  /// Pick up, onto the pointer (wherever the pick-up put it), and let go.
  void openOnce() {
    pickUp();
    toolTo(pointer->position());
    release();
  }
  int plays(const std::string& clip) const {
    const auto& p = audio.played();
    return static_cast<int>(std::count_if(p.begin(), p.end(), [&](const auto& s) { return s.clip == clip; }));
  }
  bool playing(GameObject& o) const { return o.getComponent<AudioSource>()->isPlaying(); }
  bool toolShown() const { return tool->getComponent<MeshRenderer>()->enabled(); }

  Kind kind_ = Kind::OnePiece;
  GameObject *pointer = nullptr, *next = nullptr, *anim = nullptr, *bone = nullptr, *boneLayer = nullptr;
  GameObject* tool = nullptr;
  ScaleTo* hint = nullptr;
  DragRetracter* retracter = nullptr;
};

TEST_F(BoneOpenersTest, OnePieceTurnsTheBoneBackAndBringsTheDrill) {
  build(Kind::OnePiece);
  pickUp();
  EXPECT_TRUE(pointer->activeSelf());
  expectNear(pointer->position(), kAnimAt, "pointer on the working picture");
  EXPECT_FALSE(hint->enabled());
  EXPECT_NEAR(signedZDeg(*tool), -90, 1e-3f);
  toolTo(kAnimAt);
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_FALSE(toolShown()) << "the tool disappears";
  EXPECT_TRUE(anim->activeSelf());
  toolTo({-3, 1, 0});
  expectNear(tool->position(), {-3, 1, 0}, "hidden, it still follows", 1e-3f);
  release();
  EXPECT_FALSE(hint->enabled()) << "its work is done: no pulse calls for it again";
  EXPECT_FALSE(tool->getComponent<BoxCollider>()->enabled()) << "hidden, it cannot be taken again";
  seconds(0.3);
  expectNear(tool->position(), BoneOpener::kHome, "home again, hidden");

  EXPECT_EQ(plays("bone_crack"), 0);
  seconds(0.7);  // RotateBone, 1 s after the hit
  EXPECT_EQ(plays("bone_crack"), 1);
  EXPECT_TRUE(playing(*bone));
  seconds(1);
  EXPECT_NEAR(signedZDeg(*bone), -5, 1) << "half-way through a linear turn";
  seconds(1);  // onComplete
  EXPECT_NEAR(signedZDeg(*bone), DragBopener::kBoneZ, 1e-3f);
  EXPECT_NEAR(signedZDeg(*anim), DragBopener::kAnimZ, 1e-3f);
  EXPECT_FALSE(playing(*bone)) << "its sound stops with the turn";
  ASSERT_TRUE(next->activeSelf()) << "the drill comes in";
  const ObjectRef toolRef = tool->ref(), animRef = anim->ref();
  seconds(1);
  EXPECT_NEAR(next->position().x, 0, 1e-4f);
  EXPECT_FALSE(animRef.get());
  EXPECT_FALSE(toolRef.get()) << "destroyed when the drill is in place";
  EXPECT_EQ(plays("bone_crack"), 1);
  EXPECT_TRUE(errors().empty());
}

TEST_F(BoneOpenersTest, TwoPiecesTurnChildThreeThenChildZeroEachWithItsOwnSound) {
  build(Kind::TwoPiece);
  openOnce();
  const ObjectRef toolRef = tool->ref(), animRef = anim->ref();
  GameObject& first = bone->child(3);
  GameObject& second = bone->child(0);

  // Each checkpoint sits in the middle of a step of the chain (seconds after the hit), so
  // it also shows that the turns and the move are linear; the tolerances are a few frames
  // of motion (the drag and the release that made the hit took frames of their own).
  struct Checkpoint {
    double at;
    float firstZ, secondZ, animX, animZ;
    bool firstSounds, secondSounds, drillIn;
  };
  const float x0 = kAnimAt.x, x1 = DragLegBopener::kSecondPieceX;
  const Checkpoint table[] = {
      {0.5, kPieceZ[3], kPieceZ[0], x0, 0, false, false, false},              // waiting for RotateBone
      {2, kPieceZ[3] / 2, kPieceZ[0], x0, 2, true, false, false},             // child 3 turns
      {4, 0, kPieceZ[0], (x0 + x1) / 2, 2, false, false, false},              // over to child 0
      {6, 0, kPieceZ[0] / 2, x1, -2, false, true, false},                     // child 0 turns
      {7.5, 0, 0, (x1 + Camera::offStageX(engine, DragBopener::kOutX)) / 2, -4, false, false, true},  // the drill comes
  };
  double now = 0;
  for (const Checkpoint& c : table) {
    SCOPED_TRACE(::testing::Message() << c.at << " s after the hit");
    seconds(c.at - now);
    now = c.at;
    EXPECT_NEAR(signedZDeg(first), c.firstZ, 1);
    EXPECT_NEAR(signedZDeg(second), c.secondZ, 1);
    EXPECT_NEAR(anim->position().x, c.animX, 0.4f);
    EXPECT_NEAR(signedZDeg(*anim), c.animZ, 0.3f);
    EXPECT_EQ(playing(first), c.firstSounds);
    EXPECT_EQ(playing(second), c.secondSounds);
    EXPECT_EQ(next->activeSelf(), c.drillIn);
    EXPECT_TRUE(toolRef.get());
  }
  EXPECT_NEAR(signedZDeg(bone->child(1)), kPieceZ[1], 1e-3f) << "the other pieces stay as they are";
  EXPECT_NEAR(signedZDeg(bone->child(2)), kPieceZ[2], 1e-3f);
  seconds(0.5);
  EXPECT_NEAR(next->position().x, 0, 1e-4f);
  EXPECT_FALSE(animRef.get());
  EXPECT_FALSE(toolRef.get()) << "destroyed 8 s after the hit";
  EXPECT_EQ(plays("piece3"), 1);
  EXPECT_EQ(plays("piece0"), 1);
  EXPECT_EQ(plays("piece1") + plays("piece2"), 0);
  EXPECT_TRUE(errors().empty());
}

class EveryTool : public BoneOpenersTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(EveryTool, LetGoAwayItGoesHomeStraightAndReady) {
  build(GetParam());
  const bool retractor = GetParam() == Kind::Retractor;
  const Vec3 home = retractor ? DragRetracter::kHome : BoneOpener::kHome;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pickUp();
    EXPECT_TRUE(pointer->activeSelf());
    EXPECT_FALSE(hint->enabled());
    EXPECT_NEAR(signedZDeg(*tool), retractor ? DragRetracter::kHeldZ : BoneOpener::kHeldZ, 1e-3f);
    toolTo({-4, 1.5f, 0});
    expectNear(tool->position(), {-4, 1.5f, 0}, "follows the finger", 1e-3f);
    release();
    EXPECT_EQ(pointer->activeSelf(), retractor) << "only the retractor keeps its pointer shown";
    EXPECT_TRUE(hint->enabled());
    EXPECT_NEAR(signedZDeg(*tool), 0, 1e-3f);
    seconds(0.3);
    expectNear(tool->position(), home, "home");
  }
  if (anim) {
    EXPECT_FALSE(anim->activeSelf());
    EXPECT_TRUE(toolShown());
  }
  EXPECT_FALSE(next->activeSelf());
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(BoneOpeners, EveryTool, ::testing::Values(Kind::OnePiece, Kind::TwoPiece, Kind::Retractor),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

class EveryBoneOpener : public BoneOpenersTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(EveryBoneOpener, AHitWhileTheBoneOpensChangesNothing) {
  build(GetParam());
  const bool two = GetParam() == Kind::TwoPiece;
  const double chain = two ? 8 : 4;
  const Vec3 pointerAt = kAnimAt;
  openOnce();
  const ObjectRef toolRef = tool->ref();
  // The child goes on: grabs the hidden tool again at once, and again once the bone turns,
  // and drags it over where the pointer was each time.
  for (double wait : {0.5, 1.0}) {
    seconds(wait);
    pickUp();
    EXPECT_FALSE(pointer->activeSelf()) << "no pointer for a step that is over";
    toolTo(pointerAt);
    pointer->setActive(true);  // even an armed pointer gives no second hit
    toolTo(pointerAt + Vec3{0.05f, 0, 0});
    pointer->setActive(false);
    release();
  }
  seconds(chain - 1.5 + 0.1);
  EXPECT_FALSE(toolRef.get()) << "gone on time";
  if (two) {
    EXPECT_EQ(plays("piece3"), 1);
    EXPECT_EQ(plays("piece0"), 1);
  } else {
    EXPECT_EQ(plays("bone_crack"), 1);
  }
  EXPECT_TRUE(next->activeSelf());
  EXPECT_NEAR(next->position().x, 0, 1e-4f);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(BoneOpeners, EveryBoneOpener, ::testing::Values(Kind::OnePiece, Kind::TwoPiece),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

TEST_F(BoneOpenersTest, TwoPiecesShortOfPiecesNeverOpensAndSaysSoOnce) {
  build(Kind::TwoPiece, 3);
  for (int round = 0; round < 2; ++round) {
    openOnce();
    seconds(1.5);
  }
  EXPECT_FALSE(anim->activeSelf());
  EXPECT_TRUE(toolShown());
  EXPECT_FALSE(next->activeSelf());
  EXPECT_EQ(logCount("DragLegBopener on \"Opener\": Bone has 3 children, 4 needed; the tool will not finish"), 1u);
  EXPECT_TRUE(errors().empty());
}

TEST_F(BoneOpenersTest, TheRetractorPushesTheBoneLayerAsideAndStays) {
  build(Kind::Retractor);
  pickUp();
  toolTo(kRetractPointer);
  EXPECT_TRUE(retracter->isDone);
  EXPECT_FALSE(pointer->activeSelf());
  ASSERT_TRUE(next->activeSelf()) << "the picker comes in";
  EXPECT_NEAR(tool->position().y, kRetractPointer.y, 1e-4f) << "set on the pointer";
  EXPECT_NEAR(tool->position().x, kRetractPointer.x, 0.05f) << "set on the pointer, then sliding";
  EXPECT_NEAR(signedZDeg(*tool), DragRetracter::kHoldingZ, 1e-3f);
  toolTo({3, 3, 0});
  release();
  EXPECT_NEAR(tool->position().y, kRetractPointer.y, 1e-4f) << "the finger has let go of it";
  EXPECT_NEAR(tool->position().x, kRetractPointer.x, 0.15f);
  seconds(1);
  EXPECT_NEAR(boneLayer->position().x, (0.2f + DragRetracter::kAsideX) / 2, 0.1f) << "a linear slide";
  seconds(1);
  EXPECT_NEAR(tool->position().x, DragRetracter::kAsideX, 1e-4f);
  EXPECT_NEAR(boneLayer->position().x, DragRetracter::kAsideX, 1e-4f);
  EXPECT_NEAR(next->position().x, 0, 1e-4f);
  EXPECT_NEAR(tool->position().y, kRetractPointer.y, 1e-4f);

  pickUp();
  toolTo({0, -3, 0});
  release();
  seconds(0.5);
  EXPECT_NEAR(tool->position().x, DragRetracter::kAsideX, 1e-4f) << "done: it stays holding the layer";
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_TRUE(errors().empty());
}

// A pointer reference read from scene data is the one the pick-up shows.
class BoneOpenerPointerField : public BoneOpenersTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(BoneOpenerPointerField, ReadFromSceneDataIsTheOneThePickUpShows) {
  const ClassInfo* info = Registry::instance().find(nameOf(GetParam()));
  ASSERT_NE(info, nullptr);
  build(GetParam());
  Component* tool = this->tool->getComponent(nameOf(GetParam()));
  ASSERT_NE(tool, nullptr);
  GameObject& other = boxed("OtherPointer", {3, 3, 0}, nullptr, {0.5f, 0.5f, 1}, true, false);
  SceneIds ids(engine);
  ids.ids["p"] = other.ref();
  info->field("pointer")->read(*tool, nlohmann::json{{"ref", "p"}}, ids);
  pickUp();
  EXPECT_TRUE(other.activeSelf());
  EXPECT_FALSE(pointer->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(BoneOpeners, BoneOpenerPointerField,
                         ::testing::Values(Kind::OnePiece, Kind::TwoPiece, Kind::Retractor),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

}  // namespace
}  // namespace sw::testing
