/*
 * Loads the saved name and avatar into the menu bar and the profile pop-up, lets the player change
 * them, and saves them when the pop-up closes. Until then a change lives only in the preview and
 * in Avatar_Number; closeAndStore, which both closing buttons share, copies it to the menu bar and
 * the store. Avatar_Number counts pictures from 1, while marks and grid buttons count from 0.
 */
#include "session/AvatarLevelScript.h"

#include <string>

#include "platform/components/AnimationPlayer.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/input/Keyboard.h"
#include "session/Prefs.h"
#include "session/SceneStart.h"

namespace sw {

namespace {

SpriteRenderer& spriteOf(const ObjectRef& o) {
  SpriteRenderer* s = o->getComponent<SpriteRenderer>();
  if (!s) throw MissingReference("\"" + o->name() + "\" has no SpriteRenderer");
  return *s;
}

AnimationPlayer& animatorOf(GameObject& o) {
  AnimationPlayer* a = o.getComponent<AnimationPlayer>();
  if (!a) throw MissingReference("\"" + o.name() + "\" has no AnimationPlayer");
  return *a;
}

// The empty string counts as blank too, because the search finds no other character and returns
// npos.
bool isBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

void AvatarLevelScript::start() {
  const std::string name = prefs::getString(engine(), prefs::kSavedName);
  // With no saved name, both texts keep what the scene gave them.
  if (!name.empty()) {
    Name_InGame->text = name;
    Name_Preview->text = Name_InGame->text;
  }
  const int avatar = prefs::getInt(engine(), prefs::kSavedAvatar);
  // 0 stands for no choice, so the pictures stay as the scene set them and no mark is shown.
  if (avatar != 0) {
    Avatar_Number = avatar;
    spriteOf(Dp_Preview).setSprite(std::to_string(Avatar_Number));
    spriteOf(DP_inGame).setSprite(std::to_string(Avatar_Number));
    markChosen(Avatar_Number);
  }
}

void AvatarLevelScript::markChosen(int number) {
  GameObject& marks = *Avatars;
  // Saved picture 3 marks child 2. A stored number with no matching child is ignored, so it never
  // reaches child() as a bad index.
  if (number >= 1 && number <= marks.childCount()) marks.child(number - 1).setActive(true);
}

void AvatarLevelScript::onGUI() {
  // A closed keyboard's text no longer changes; not mirroring it then lets a name the
  // pop-up kept (see closeAndStore) stand.
  if (keyboard && keyboard->isOpen()) Name_Preview->text = keyboard->text();
}

void AvatarLevelScript::OpeninputKeyboard() {
  scene_start::logEvent(*this, "NameEdit_Clicked");
  Keyboard* k = engine().services().keyboard;
  if (!k) {
    log("AvatarLevelScript: no on-screen keyboard");
    return;
  }
  k->open("", kMaxNameLength);
  keyboard = k;
}

void AvatarLevelScript::ChangeDP(ObjectRef Obj) {
  Avatar_Number = scene_start::parseNumberName(Obj);
  // The mark must be set before the increment: button "4" marks child 4, then Avatar_Number
  // becomes 5 and the preview shows sprite "5". The menu bar keeps its old picture until the
  // pop-up closes.
  Avatars->child(Avatar_Number).setActive(true);
  Avatar_Number += 1;
  spriteOf(Dp_Preview).setSprite(std::to_string(Avatar_Number));
  scene_start::logEvent(*this, "ProfileGridPic_Clicked" + std::to_string(Avatar_Number));
}

void AvatarLevelScript::ShowPopUp() {
  scene_start::logEvent(*this, "ProfileShow_Clicked");
  // closeAndStore switches this animation off, so each opening has to switch it on again.
  animatorOf(PopUp->child(0)).setEnabled(true);
  PopUp->setActive(true);
  PopUp_Wall->setActive(true);
}

void AvatarLevelScript::HidePopUp() {
  scene_start::logEvent(*this, "ProfileSave_Clicked");
  closeAndStore();
}

void AvatarLevelScript::ClosePopUp() {
  scene_start::logEvent(*this, "ProfileClose_Clicked");
  closeAndStore();
}

void AvatarLevelScript::closeAndStore() {
  PopUp_Wall->setActive(false);
  GameObject& frame = PopUp->child(0);
  // The animation is stopped before the scale is reset, so that it cannot change the scale again
  // afterwards and the frame is at full size when next opened.
  animatorOf(frame).setEnabled(false);
  frame.setLocalScale({1, 1, 1});
  PopUp->setActive(false);
  spriteOf(DP_inGame).setSprite(std::to_string(Avatar_Number));
  // Closing the keyboard also ends the mirroring in onGUI, which would otherwise replace the name
  // restored below with the keyboard's empty text.
  if (keyboard) keyboard->close();
  // The keyboard opens empty: a tap on the name field and no typing must not wipe the name.
  if (isBlank(Name_Preview->text)) Name_Preview->text = Name_InGame->text;
  // Has to follow the blank check. With "Ann" in the menu bar, a blank preview turns back into
  // "Ann" and that is stored; a typed "Bo" replaces it in both places.
  Name_InGame->text = Name_Preview->text;
  // Without a choice this stores 0, which start reads as no avatar.
  prefs::setInt(engine(), prefs::kSavedAvatar, Avatar_Number);
  prefs::setString(engine(), prefs::kSavedName, Name_InGame->text);
}

void AvatarLevelScript::EditName() {}

void AvatarLevelScript::bind(Binder<AvatarLevelScript>& b) {
  b.field("DP_inGame", &AvatarLevelScript::DP_inGame);
  b.field("Dp_Preview", &AvatarLevelScript::Dp_Preview);
  b.field("Avatars", &AvatarLevelScript::Avatars);
  b.field("PopUp", &AvatarLevelScript::PopUp);
  b.field("PopUp_Wall", &AvatarLevelScript::PopUp_Wall);
  b.field("RewardPopUp", &AvatarLevelScript::RewardPopUp);
  b.field("LevelUpPopUp", &AvatarLevelScript::LevelUpPopUp);
  b.field("Name_Preview", &AvatarLevelScript::Name_Preview);
  b.field("Name_InGame", &AvatarLevelScript::Name_InGame);
  b.field("Avatar_Number", &AvatarLevelScript::Avatar_Number);
  b.method("OpeninputKeyboard", &AvatarLevelScript::OpeninputKeyboard);
  b.method("ChangeDP", &AvatarLevelScript::ChangeDP);
  b.method("ShowPopUp", &AvatarLevelScript::ShowPopUp);
  b.method("HidePopUp", &AvatarLevelScript::HidePopUp);
  b.method("ClosePopUp", &AvatarLevelScript::ClosePopUp);
  b.method("EditName", &AvatarLevelScript::EditName);
}

SW_REGISTER_COMPONENT(AvatarLevelScript);

}  // namespace sw
