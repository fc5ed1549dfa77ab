#pragma once
// Figures about the running process, for the start-up and memory measurements. The
// browser build answers from the page's clock and the wasm heap (web/ProcessStatsWeb.cpp).
namespace sw {

/// Milliseconds since this process was started by the system (from /proc), or -1 when
/// unknown. Its resolution is the kernel's clock tick (10 ms on most machines).
double msSinceProcessStart();
/// Resident memory in kilobytes (VmRSS), or -1 when unknown.
long residentKb();
/// The highest resident memory so far in kilobytes (VmHWM), or -1 when unknown.
long peakResidentKb();

}  // namespace sw
