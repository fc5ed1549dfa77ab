#pragma once
// The tests' HTTP server lives in tests/support.
#include "../support/LoopbackServer.h"  // IWYU pragma: export
