/*
 * Turns one promotion document into a vector of typed records, or refuses it with a single error
 * text. The three public builders differ in their record type and in the function they hand to
 * build(), which parses the JSON, walks the elements, filters them by package and calls that
 * function for each one left. Element reads a value as text first and the two number parsers then
 * check that text, so 5 and "5" are accepted alike. Sorting is a separate step, run by the caller
 * on the finished records.
 */
#include "ads/PromoRecords.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/services/LinkOpener.h"

namespace sw {

using nlohmann::json;

namespace {

std::string_view trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// A short, printable quote of outside text for a log line.
std::string quote(std::string_view s) {
  // Control bytes become '?' so that a value from a document cannot break up the log line. The
  // limit counts bytes: a 70-byte value gives its first 60 and "...".
  std::string q = "\"";
  for (char c : s.substr(0, 60)) q += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (s.size() > 60) q += "...";
  return q + "\"";
}

// One element, read key by key; the first problem ends the document.
class Element {
 public:
  // Keeps a reference to the element, so it must not outlive the parsed document in build().
  Element(const json& j, size_t index) : j_(j), index_(index) {}

  bool text(const char* key, std::string& out, std::string& error) const {
    auto it = j_.find(key);
    if (it == j_.end()) {
      error = where() + "has no \"" + key + "\"";
      return false;
    }
    // A number is turned back into its JSON text: 5 gives "5", but 5.0 gives "5.0", which whole()
    // then refuses. Booleans, null, arrays and objects are refused here.
    if (it->is_string()) out = it->get<std::string>();
    else if (it->is_number_integer() || it->is_number_unsigned() || it->is_number_float()) out = it->dump();
    else {
      error = where() + "\"" + key + "\" is neither a text nor a number";
      return false;
    }
    return true;
  }

  bool whole(const char* key, int& out, std::string& error) const {
    std::string t;
    if (!text(key, t, error)) return false;
    if (parseWholeNumber(t, out)) return true;
    error = where() + "\"" + key + "\" is not a whole number: " + quote(t);
    return false;
  }

  bool decimal(const char* key, float& out, std::string& error) const {
    std::string t;
    if (!text(key, t, error)) return false;
    if (parseDecimalNumber(t, out)) return true;
    error = where() + "\"" + key + "\" is not a number: " + quote(t);
    return false;
  }

  std::string where() const { return "element " + std::to_string(index_) + ": "; }

 private:
  const json& j_;
  size_t index_;
};

// Parses the document and walks its elements: `fill` builds one record from an element
// whose package is usable.
template <class R, class Fill>
bool build(std::string_view document, const RecordContext& ctx, std::vector<R>& out, std::string& error,
           std::vector<std::string>& notes, Fill fill) {
  // The records grow in a local vector that is moved into `out` only at the end, so a document
  // refused at its seventh element still leaves `out` empty. `notes` is only appended to, never
  // cleared.
  out.clear();
  error.clear();
  json doc;
  // The parser takes a NUL byte for the end of the text and would ignore what follows.
  if (const size_t nul = document.find('\0'); nul != std::string_view::npos) {
    error = "not JSON: a NUL byte at byte " + std::to_string(nul + 1);
    return false;
  }
  try {
    doc = json::parse(document.begin(), document.end());
  } catch (const json::exception& e) {
    error = std::string("not JSON: ") + e.what();
    return false;
  }
  if (!doc.is_array()) {
    error = "not a JSON array";
    return false;
  }
  std::vector<R> records;
  // With 130 elements `read` is 100 and the note speaks of 30 left out. Those 30 are not looked
  // at, so a mistake in one of them does not refuse the document.
  const size_t read = std::min(doc.size(), kMaxPromoElements);
  if (read < doc.size())
    notes.push_back(std::to_string(doc.size() - read) + " elements after the first " + std::to_string(read) +
                    " left out");
  records.reserve(read);
  for (size_t i = 0; i < read; ++i) {
    const json& j = doc[i];
    if (!j.is_object()) {
      error = "element " + std::to_string(i) + " is not an object";
      return false;
    }
    Element e(j, i);
    std::string package;
    if (!e.text("packageName", package, error)) return false;
    // Skipped without a note. The other keys of an element left out here or just below are not
    // read either, so a missing "priority" in it does not refuse the document.
    if (package == ctx.ownPackage) continue;  // never promote the game to itself
    if (!isValidPackageId(package)) {
      notes.push_back(e.where() + "packageName " + quote(package) + " is not a store package id; left out");
      continue;
    }
    R r;
    if (!fill(e, package, r, error)) return false;
    records.push_back(std::move(r));
  }
  out = std::move(records);
  return true;
}

template <class R, class P>
std::vector<R> sortBy(std::vector<R> records, P priority) {
  // The stable sort is what keeps equal priorities in their order: A, B, C with priorities 2, 1, 2
  // become B, A, C.
  std::stable_sort(records.begin(), records.end(), [&](const R& a, const R& b) { return priority(a) < priority(b); });
  return records;
}

}  // namespace

bool parseWholeNumber(std::string_view text, int& out) {
  std::string_view s = trim(text);
  // from_chars reads a minus sign but no plus, so a plus is removed first. Without the second test
  // "+-5" would then pass as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  if (s.empty()) return false;
  int v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must use up the whole text: "12a" stops at the 'a' and is refused, and so is a
  // value too large for an int. `out` changes only on success.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

bool parseDecimalNumber(std::string_view text, float& out) {
  std::string_view s = trim(text);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  if (s.empty()) return false;
  // Digits, a point and an exponent only: from_chars also reads "inf" and "nan".
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  float v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // "1.2.3" stops at the second point and "1e" at the 'e', so neither uses up its text and both
  // are refused.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool buildCpRecords(std::string_view document, const RecordContext& ctx, std::vector<CPData>& out, std::string& error,
                    std::vector<std::string>& notes) {
  return build(document, ctx, out, error, notes, [&](const Element& e, const std::string& package, CPData& r, std::string& err) {
    std::string portrait, landscape;
    r.CpGamePackage = package;
    // Both picture addresses are required although only one is kept, so whether a document is
    // accepted does not depend on how the device is held.
    if (!e.whole("priority", r.CpPriority, err) || !e.whole("skipTime", r.CloseBtnWait, err) ||
        !e.text("PortraitCPimageAdress", portrait, err) || !e.text("LandscapeCPimageAdress", landscape, err) ||
        !e.text("description", r.CpDescription, err))
      return false;
    // The choice is made once, here. A screen turned later does not change the address in the
    // record.
    r.CpimageAdress = ctx.portrait ? portrait : landscape;
    return true;
  });
}

bool buildBanRecords(std::string_view document, const RecordContext& ctx, std::vector<CpBanData>& out,
                     std::string& error, std::vector<std::string>& notes) {
  return build(document, ctx, out, error, notes,
               [&](const Element& e, const std::string& package, CpBanData& r, std::string& err) {
                 std::string portrait, landscape;
                 r.BanGamePackage = package;
                 if (!e.whole("priority", r.BanPriority, err) || !e.text("PortraitBANimageAdress", portrait, err) ||
                     !e.text("LandscapeBANimageAdress", landscape, err) || !e.decimal("refreshTime", r.BanRefrestTime, err))
                   return false;
                 r.BanImageAdress = ctx.portrait ? portrait : landscape;
                 return true;
               });
}

bool buildIconRecords(std::string_view document, const RecordContext& ctx, std::vector<CpIconData>& out,
                      std::string& error, std::vector<std::string>& notes) {
  return build(document, ctx, out, error, notes,
               [&](const Element& e, const std::string& package, CpIconData& r, std::string& err) {
                 // An icon has one picture for both orientations, so ctx.portrait plays no part.
                 // The && chain stops at the first key that fails, and `err` names that one.
                 r.iconGamePackage = package;
                 return e.whole("priority", r.iconPriority, err) && e.text("imageAdress", r.iconImageAdress, err) &&
                        e.decimal("refreshTime", r.iconRefrestTime, err);
               });
}

std::vector<CPData> sortCpRecords(std::vector<CPData> records) {
  return sortBy(std::move(records), [](const CPData& r) { return r.CpPriority; });
}
std::vector<CpBanData> sortBanRecords(std::vector<CpBanData> records) {
  return sortBy(std::move(records), [](const CpBanData& r) { return r.BanPriority; });
}
std::vector<CpIconData> sortIconRecords(std::vector<CpIconData> records) {
  return sortBy(std::move(records), [](const CpIconData& r) { return r.iconPriority; });
}

}  // namespace sw
