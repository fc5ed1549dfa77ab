#pragma once
// The syringe tests' world is the drag-tool world of tests/support.
#include "../support/ToolWorld.h"

namespace sw::testing {
using InjectionToolWorld = ToolWorld;
}  // namespace sw::testing
