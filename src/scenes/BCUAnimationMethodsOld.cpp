/*
 * Binds only the shared gel step, passing true where BCUAnimationMethods passes false.
 */
#include "scenes/BCUAnimationMethodsOld.h"

#include "platform/core/Engine.h"

namespace sw {

void BCUAnimationMethodsOld::bind(Binder<BCUAnimationMethodsOld>& b) { bindGelStep(b, true); }

SW_REGISTER_COMPONENT(BCUAnimationMethodsOld);

}  // namespace sw
