// The profile on the real "KiteMenu": avatar grid, name typed on the keyboard, both ways out
// of the pop-up storing what was previewed, and the start step restoring it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "session/AvatarLevelScript.h"

namespace sw::testing {
namespace {

class ProfileTest : public GameFixture {
 protected:
  std::string picture(std::string_view path) { return at(path).getComponent<SpriteRenderer>()->sprite; }
  // Throws with the path in its message when the object has no text, so a changed prefab names the
  // broken place instead of crashing on null.
  std::string text(std::string_view path) {
    auto* t = at(path).getComponent<TextMesh>();
    if (!t) throw MissingReference("test: no text mesh on " + std::string(path));
    return t->text;
  }
  GameObject& popUp() { return at("KiteMenu/3"); }
  GameObject& wall() { return at("PopUpWall/0"); }
  AnimationPlayer& frameAnimator() { return *at("KiteMenu/3/0").getComponent<AnimationPlayer>(); }
  /// Opens the pop-up and lets its pop-in finish, as a player would see it settle.
  void open() {
    tap("Avatar");
    step(20);
  }
  // Child 3 of the menu object is the pop-up and its child 0 the frame that holds the previews;
  // children 1 and 2 of the menu are the picture and name in the menu bar. The tests compare these
  // two sides, which differ while the pop-up is open with a change not yet stored.
  static constexpr const char* kMenuAvatar = "KiteMenu/1";
  static constexpr const char* kPreview = "KiteMenu/3/0/AvatarPreview";
  static constexpr const char* kMenuName = "KiteMenu/2";
  static constexpr const char* kPreviewName = "KiteMenu/3/0/NameField/NamePreview";
};

TEST_F(ProfileTest, OpeningShowsThePopUpOverItsWall) {
  load("MainMenu");
  open();
  EXPECT_TRUE(popUp().activeSelf());
  EXPECT_TRUE(wall().activeSelf());
  EXPECT_TRUE(frameAnimator().enabled());
  EXPECT_EQ(frameAnimator().currentState(), "PopIn");
  EXPECT_EQ(events().back(), "ProfileShow_Clicked");
}

TEST_F(ProfileTest, BothWaysOutStoreThePreviewedPicture) {
  struct Case {
    const char* button;
    const char* event;
    int grid;
    const char* picture;
  };
  load("MainMenu");  // the menu object lives on, so the second case starts from the first's result
  // Picture numbers are the grid index plus one, so button 4 gives "5" and button 0 gives "1"; 0
  // is what a profile without a choice shows. The second case begins with 5 stored and must
  // replace it.
  for (const Case c : {Case{"SaveButton", "ProfileSave_Clicked", 4, "5"}, Case{"ProfileClose", "ProfileClose_Clicked", 0, "1"}}) {
    SCOPED_TRACE(c.button);
    // Read before the pop-up opens, because the menu bar and the store must still hold these
    // values after a grid tap.
    const std::string shownBefore = picture(kMenuAvatar);
    const int storedBefore = store.getInt("Saved_Avatar");
    open();
    clearTrace();
    tap("KiteMenu/3/0/AvatarGrid/" + std::to_string(c.grid));
    EXPECT_EQ(picture(kPreview), c.picture);
    EXPECT_EQ(events(), std::vector<std::string>{std::string("ProfileGridPic_Clicked") + c.picture});
    EXPECT_EQ(picture(kMenuAvatar), shownBefore) << "the menu bar changes only when the pop-up closes";
    EXPECT_EQ(store.getInt("Saved_Avatar"), storedBefore);
    at("KiteMenu/3/0").setLocalScale({1.05f, 1.05f, 1});  // as if caught mid-animation
    tap(c.button);
    EXPECT_EQ(events().back(), c.event);
    EXPECT_FALSE(popUp().activeSelf());
    EXPECT_FALSE(wall().activeSelf());
    EXPECT_FALSE(frameAnimator().enabled());
    // Closing turns the animator off, which could leave the frame at 1.05; the scale has to be put
    // back to 1, or the next opening would begin from the wrong size.
    EXPECT_EQ(at("KiteMenu/3/0").localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(picture(kMenuAvatar), c.picture);
    EXPECT_EQ(store.getInt("Saved_Avatar"), std::stoi(c.picture));
  }
}

TEST_F(ProfileTest, SavingWithoutAChoiceShowsAndStoresPictureZero) {
  load("MainMenu");
  open();
  tap("SaveButton");
  EXPECT_EQ(picture(kMenuAvatar), "0");
  // getInt() gives 0 for a missing key as well, so hasKey() is what proves that the zero was
  // stored.
  EXPECT_TRUE(store.hasKey("Saved_Avatar"));
  EXPECT_EQ(store.getInt("Saved_Avatar"), 0);
  EXPECT_EQ(store.getString("Saved_Name"), text(kPreviewName));
}

TEST_F(ProfileTest, TypedNameIsPreviewedAtOnceAndStoredOnClose) {
  load("MainMenu");
  open();
  tap("NameField");
  EXPECT_EQ(events().back(), "NameEdit_Clicked");
  ASSERT_TRUE(keyboard.isOpen());
  EXPECT_EQ(text(kPreviewName), "") << "the keyboard opens empty";
  keyboard.type("Mi");
  // The preview takes over the keyboard's text in a step, so each piece typed needs one before it
  // can be read; the text grows from "Mi" to "Mia".
  step();
  EXPECT_EQ(text(kPreviewName), "Mi");
  keyboard.type("a");
  step();
  EXPECT_EQ(text(kPreviewName), "Mia");
  EXPECT_EQ(text(kMenuName), "Player");
  EXPECT_FALSE(store.hasKey("Saved_Name"));
  tap("ProfileClose");
  EXPECT_EQ(text(kMenuName), "Mia");
  EXPECT_EQ(store.getString("Saved_Name"), "Mia");
}

TEST_F(ProfileTest, StartRestoresTheStoredProfile) {
  // The start step reads the store, so the profile has to be in it before the load.
  store.setString("Saved_Name", "Zoe");
  store.setInt("Saved_Avatar", 3);
  load("MainMenu");
  EXPECT_EQ(text(kMenuName), "Zoe");
  EXPECT_EQ(text(kPreviewName), "Zoe");
  EXPECT_EQ(picture(kMenuAvatar), "3");
  EXPECT_EQ(picture(kPreview), "3");
  EXPECT_EQ(at("KiteMenu").getComponent<AvatarLevelScript>()->Avatar_Number, 3);
  // Closing without a change keeps both.
  open();
  tap("SaveButton");
  EXPECT_EQ(store.getString("Saved_Name"), "Zoe");
  EXPECT_EQ(store.getInt("Saved_Avatar"), 3);
}

TEST_F(ProfileTest, AnEmptyNameOnCloseKeepsTheStoredOne) {
  struct Case {
    const char* name;
    const char* button;
    const char* typed;  // nullptr: the name field is tapped and nothing typed
    const char* kept;
  };
  // A blank result keeps "Zoe" whichever button closes the pop-up: no key pressed, three spaces,
  // or two letters taken back by two backspaces. The last row is the contrast, so that a close
  // that stores no name at all cannot pass.
  const Case cases[] = {
      {"nothing typed, saved", "SaveButton", nullptr, "Zoe"},
      {"nothing typed, closed", "ProfileClose", nullptr, "Zoe"},
      {"only spaces typed", "SaveButton", "   ", "Zoe"},
      {"typed and deleted again", "ProfileClose", "Al\b\b", "Zoe"},
      {"a real name replaces it", "SaveButton", "Ben", "Ben"},
  };
  store.setString("Saved_Name", "Zoe");
  load("MainMenu");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from "Zoe" shown and stored, as the start step leaves it.
    store.setString("Saved_Name", "Zoe");
    at(kMenuName).getComponent<TextMesh>()->text = "Zoe";
    open();
    tap("NameField");
    ASSERT_TRUE(keyboard.isOpen());
    if (c.typed) keyboard.type(c.typed);
    step();
    tap(c.button);
    EXPECT_FALSE(keyboard.isOpen()) << "closing the pop-up puts the keyboard away";
    EXPECT_EQ(text(kMenuName), c.kept);
    EXPECT_EQ(store.getString("Saved_Name"), c.kept);
    // Tapping the name field emptied the preview; after the close it must hold the kept name
    // again, not the blank.
    step(2);
    EXPECT_EQ(text(kPreviewName), c.kept) << "the pop-up shows the kept name when it opens again";
  }
}

TEST_F(ProfileTest, TheKeyboardTakesTwelveCharactersAtMost) {
  load("MainMenu");
  open();
  tap("NameField");
  ASSERT_TRUE(keyboard.isOpen());
  EXPECT_EQ(keyboard.characterLimit(), AvatarLevelScript::kMaxNameLength);
  keyboard.type("Maximiliana Rosalind Theodora Cunningham");
  step();
  // Maximiliana has 11 letters, so the twelfth character is the space after it. It is stored as
  // typed: the name is not trimmed at its end.
  EXPECT_EQ(text(kPreviewName), "Maximiliana ");
  tap("SaveButton");
  EXPECT_EQ(store.getString("Saved_Name"), "Maximiliana ");
}

TEST_F(ProfileTest, OnlyTheChosenAvatarIsMarked) {
  // Collects the index of each ring that is on, so a missing mark and a second mark both fail the
  // comparison.
  const auto marked = [this] {
    std::vector<int> on;
    GameObject& rings = at("KiteMenu/3/0/AvatarRings");
    for (int i = 0; i < rings.childCount(); ++i)
      if (rings.child(i).activeSelf()) on.push_back(i);
    return on;
  };
  store.setInt("Saved_Avatar", 3);
  load("MainMenu");
  open();
  EXPECT_EQ(marked(), std::vector<int>{2}) << "the stored picture 3 is grid button 2";
  tap("KiteMenu/3/0/AvatarGrid/4");
  EXPECT_EQ(marked(), std::vector<int>{4});
  tap("KiteMenu/3/0/AvatarGrid/0");
  EXPECT_EQ(marked(), std::vector<int>{0});
  tap("SaveButton");
  open();
  EXPECT_EQ(marked(), std::vector<int>{0}) << "still marked when the pop-up opens again";
}

TEST_F(ProfileTest, GridButtonWithoutANumberChangesNothing) {
  load("MainMenu");
  open();
  clearTrace();
  GameObject& odd = engine->createObject("cat");
  // The message goes straight to the handler with an object named "cat". A name that gives no
  // number ends the handler before the preview, the event or Avatar_Number change, and one error
  // line is left.
  engine->sendMessage(at("KiteMenu"), "ChangeDP", odd.ref());
  EXPECT_EQ(at("KiteMenu").getComponent<AvatarLevelScript>()->Avatar_Number, 0);
  EXPECT_EQ(picture(kPreview), "0");
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(texts("error").size(), 1u);
}

}  // namespace
}  // namespace sw::testing
