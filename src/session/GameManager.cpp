/*
 * Keeps one session per engine and gives the test script access to its fields by name. A
 * namespace-scope constant runs the registration, which walks the field list and hands
 * SessionFields a getter and a setter for each entry. Both look the session up through Instance()
 * when they are called, so they act on whichever engine is passed in.
 */
#include "session/GameManager.h"

#include <array>
#include <type_traits>

#include "platform/core/Engine.h"
#include "platform/headless/SessionFields.h"

namespace sw {

GameManager& GameManager::Instance(Engine& engine) { return engine.services().state.get<GameManager>(); }

// A field added to the struct reaches the script only through an entry here, and the array size
// must grow with it. The returned span stays valid because the array is static.
std::span<const GameManager::Field> GameManager::fields() {
  static constexpr std::array<Field, 13> list{{
      {"characterID", &GameManager::characterID},
      {"ToolCounter", &GameManager::ToolCounter},
      {"injection_Counter", &GameManager::injection_Counter},
      {"stageSelected", &GameManager::stageSelected},
      {"point", &GameManager::point},
      {"showRatePopUpInteger", &GameManager::showRatePopUpInteger},
      {"Cotton", &GameManager::Cotton},
      {"isMute", &GameManager::isMute},
      {"NurseRoom_Flag", &GameManager::NurseRoom_Flag},
      {"DoctorRoom_Flag", &GameManager::DoctorRoom_Flag},
      {"showAd", &GameManager::showAd},
      {"Mute", &GameManager::Mute},
      {"injectionAdvised", &GameManager::injectionAdvised},
  }};
  return list;
}

namespace {

// The script reaches the session of the engine it drives, by the names of the list above.
bool registerFields() {
  SessionFields& registry = SessionFields::instance();
  bool ok = true;
  for (const GameManager::Field& field : GameManager::fields()) {
    std::visit(
        [&](auto member) {
          using M = std::remove_reference_t<decltype(std::declval<GameManager&>().*member)>;
          if constexpr (std::is_same_v<M, bool>) {
            // The &= does not short-circuit: one false result makes ok false, yet the fields after
            // it are still registered.
            ok &= registry.addBool(
                field.name, [member](Engine& e) { return GameManager::Instance(e).*member; },
                [member](Engine& e, bool v) { GameManager::Instance(e).*member = v; });
          } else {
            ok &= registry.addInt(
                field.name, [member](Engine& e) { return GameManager::Instance(e).*member; },
                [member](Engine& e, int v) { GameManager::Instance(e).*member = v; });
          }
        },
        field.member);
  }
  return ok;
}

// Its initialiser is the call that registers the fields; the value itself is not read.
[[maybe_unused]] const bool sessionFieldsRegistered = registerFields();

}  // namespace
}  // namespace sw
