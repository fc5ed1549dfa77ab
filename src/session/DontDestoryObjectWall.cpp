/*
 * Registers the component; the PersistentSingleton base does the actual work.
 */
#include "session/DontDestoryObjectWall.h"

#include "platform/core/Engine.h"

namespace sw {

SW_REGISTER_COMPONENT(DontDestoryObjectWall);

}  // namespace sw
