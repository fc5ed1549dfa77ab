// The browser's figures for the same questions: the page's clock and the wasm heap, since
// /proc there is node's or nobody's and a page is not 4 KiB.
#include "platform/core/ProcessStats.h"

#include <emscripten.h>
#include <emscripten/heap.h>

namespace sw {

// performance.now() counts from the page's navigation: the browser's "process start".
double msSinceProcessStart() { return emscripten_get_now(); }

// The heap only grows in wasm, so what it holds now is also the most it ever held.
long residentKb() { return static_cast<long>(emscripten_get_heap_size() / 1024); }
long peakResidentKb() { return residentKb(); }

}  // namespace sw
