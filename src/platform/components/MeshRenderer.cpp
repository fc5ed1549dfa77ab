/*
 * Registers the component class, which has no fields to bind.
 */
#include "platform/components/MeshRenderer.h"

#include "platform/core/Engine.h"

namespace sw {
SW_REGISTER_COMPONENT(MeshRenderer);
}
