// Fuzz target for the cross-promotion record builder: any bytes as any of the three
// documents, in both orientations. Besides not crashing, what it accepts must hold the
// builder's promises: no record for the game's own package, every package a store package
// id, and the sort ascending and stable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ads/PromoRecords.h"
#include "platform/services/LinkOpener.h"

namespace {

constexpr const char* kOwn = "org.sunnyward.game";

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// The order as the game's rule states it: each record in document order goes before the
// first placed record of a strictly greater priority.
template <class R, class Priority>
std::vector<R> insertionOrder(const std::vector<R>& records, Priority priority) {
  std::vector<R> out;
  for (const R& r : records) {
    auto at = out.begin();
    while (at != out.end() && !(priority(*at) > priority(r))) ++at;
    out.insert(at, r);
  }
  return out;
}

template <class R, class Package, class Priority>
void checkRecords(const std::vector<R>& records, const std::vector<R>& sorted, Package package, Priority priority) {
  check(sorted.size() == records.size());
  for (const R& r : records) {
    check(package(r) != kOwn);
    check(sw::isValidPackageId(package(r)));
  }
  if (records.size() > 200) return;  // the reference is quadratic
  const std::vector<R> reference = insertionOrder(records, priority);
  for (size_t i = 0; i < sorted.size(); ++i) {
    check(package(sorted[i]) == package(reference[i]));
    check(priority(sorted[i]) == priority(reference[i]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool portrait : {true, false}) {
    const sw::RecordContext ctx{kOwn, portrait};
    std::string error;
    std::vector<std::string> notes;
    std::vector<sw::CPData> cps;
    if (sw::buildCpRecords(text, ctx, cps, error, notes)) {
      checkRecords(cps, sw::sortCpRecords(cps), [](const sw::CPData& r) { return r.CpGamePackage; },
                   [](const sw::CPData& r) { return r.CpPriority; });
    } else {
      check(cps.empty() && !error.empty());
    }
    std::vector<sw::CpBanData> bans;
    if (sw::buildBanRecords(text, ctx, bans, error, notes)) {
      checkRecords(bans, sw::sortBanRecords(bans), [](const sw::CpBanData& r) { return r.BanGamePackage; },
                   [](const sw::CpBanData& r) { return r.BanPriority; });
    } else {
      check(bans.empty() && !error.empty());
    }
    std::vector<sw::CpIconData> icons;
    if (sw::buildIconRecords(text, ctx, icons, error, notes)) {
      checkRecords(icons, sw::sortIconRecords(icons), [](const sw::CpIconData& r) { return r.iconGamePackage; },
                   [](const sw::CpIconData& r) { return r.iconPriority; });
    } else {
      check(icons.empty() && !error.empty());
    }
  }
  return 0;
}
