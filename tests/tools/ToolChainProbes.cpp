/*
 * Registers the start-counting probe with the component registry, beside the engine's own
 * components.
 */
#include "../support/ToolChainProbes.h"

#include "platform/core/Registry.h"

namespace sw::testing {

SW_REGISTER_COMPONENT(BurstProbe);

}  // namespace sw::testing
