#pragma once
// Whether this build can start threads. The browser build has none (threads there need a page
// served with cross-origin isolation): work meant for a helper thread runs on the caller's.
#include <future>

namespace sw {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHaveThreads = false;
#else
inline constexpr bool kHaveThreads = true;
#endif

/// std::launch::async where threads exist; deferred (run by get()) where they don't, since an
/// async launch there never runs.
inline constexpr std::launch kHelperLaunch = kHaveThreads ? std::launch::async : std::launch::deferred;

}  // namespace sw
