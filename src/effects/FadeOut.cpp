/*
 * Passes its start, enable and update steps to FadeSettings; the flags, not the class name, pick
 * the direction.
 */
#include "effects/FadeOut.h"

#include "platform/core/Engine.h"

namespace sw {

void FadeOut::start() { jumpToStart(sprite(gameObject())); }
void FadeOut::onEnable() { jumpToStart(sprite(gameObject())); }
void FadeOut::update() { stepOneWay(sprite(gameObject()), *this); }

void FadeOut::bind(Binder<FadeOut>& b) { bindSettings(b); }

SW_REGISTER_COMPONENT(FadeOut);

}  // namespace sw
