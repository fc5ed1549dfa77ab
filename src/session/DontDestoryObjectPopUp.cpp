/*
 * Registers the component; waking and surviving are handled by PersistentSingleton.
 */
#include "session/DontDestoryObjectPopUp.h"

#include "platform/core/Engine.h"

namespace sw {

SW_REGISTER_COMPONENT(DontDestoryObjectPopUp);

}  // namespace sw
