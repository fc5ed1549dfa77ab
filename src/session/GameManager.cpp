#include "session/GameManager.h"

#include <type_traits>

#include "platform/headless/SessionFields.h"

namespace sw {

GameManager& GameManager::Instance() {
  static GameManager session;
  return session;
}

GameManager& GameManager::Instance(Engine&) { return Instance(); }

namespace {

template <class M>
void addField(SessionFields& fields, const char* name, M GameManager::*member) {
  if constexpr (std::is_same_v<M, bool>) {
    fields.addBool(name, [member] { return GameManager::Instance().*member; },
                   [member](bool v) { GameManager::Instance().*member = v; });
  } else {
    fields.addInt(name, [member] { return GameManager::Instance().*member; },
                  [member](int v) { GameManager::Instance().*member = v; });
  }
}

// Every field by name, so that test scripts can set up a session (`session stageSelected 4`).
bool registerFields() {
  SessionFields& f = SessionFields::instance();
  addField(f, "characterID", &GameManager::characterID);
  addField(f, "ToolCounter", &GameManager::ToolCounter);
  addField(f, "injection_Counter", &GameManager::injection_Counter);
  addField(f, "stageSelected", &GameManager::stageSelected);
  addField(f, "point", &GameManager::point);
  addField(f, "showRatePopUpInteger", &GameManager::showRatePopUpInteger);
  addField(f, "Cotton", &GameManager::Cotton);
  addField(f, "isMute", &GameManager::isMute);
  addField(f, "NurseRoom_Flag", &GameManager::NurseRoom_Flag);
  addField(f, "DoctorRoom_Flag", &GameManager::DoctorRoom_Flag);
  addField(f, "showAd", &GameManager::showAd);
  addField(f, "Mute", &GameManager::Mute);
  return true;
}

[[maybe_unused]] const bool sessionFieldsRegistered = registerFields();

}  // namespace
}  // namespace sw
