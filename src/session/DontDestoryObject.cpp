/*
 * Registers the component, whose behaviour comes from its PersistentSingleton base.
 */
#include "session/DontDestoryObject.h"

#include "platform/core/Engine.h"

namespace sw {

SW_REGISTER_COMPONENT(DontDestoryObject);

}  // namespace sw
