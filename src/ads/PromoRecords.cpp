/*
 * Turns the text of a downloaded promotion document into typed records and sorts them by priority.
 * Each record type has a static table that pairs its members with scene names and document keys,
 * and one template, buildRecords, works through that table for whichever type it is given. Element
 * reads a single object of the array: a value becomes text first and is then parsed by the
 * member's type. A missing or malformed value refuses the whole document, while an unusable
 * package only drops its element. Nothing is kept between calls.
 */
#include "ads/PromoRecords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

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

// A number's text without the spaces around and one leading '+' (from_chars takes only a
// '-'); empty when nothing is left or a sign follows the '+'.
std::string_view numberText(std::string_view text) {
  // For example " +7 " gives "7", while "+-7" gives nothing, since dropping the '+' would
  // otherwise let from_chars accept "-7". "++7" keeps its second '+', which from_chars then
  // refuses.
  std::string_view s = trim(text);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return {};
  }
  return s;
}

// A short, printable quote of outside text for a log line.
std::string quote(std::string_view s) {
  std::string q = "\"";
  // Control characters become '?' so that outside text cannot split a log line. The cast keeps
  // bytes above 0x7f from comparing as negative and being replaced too.
  for (char c : s.substr(0, 60)) q += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (s.size() > 60) q += "...";
  return q + "\"";
}

// One element, read key by key; the first problem ends the document.
class Element {
 public:
  Element(const json& j, size_t index) : j_(j), index_(index) {}

  bool value(const char* key, std::string& out, std::string& error) const {
    auto it = j_.find(key);
    if (it == j_.end()) {
      error = where() + "has no \"" + key + "\"";
      return false;
    }
    // A number is turned back into its JSON text, so 5 and "5" read alike. A boolean, null, array
    // or object is refused.
    if (it->is_string()) out = it->get<std::string>();
    else if (it->is_number_integer() || it->is_number_unsigned() || it->is_number_float()) out = it->dump();
    else {
      error = where() + "\"" + key + "\" is neither a text nor a number";
      return false;
    }
    return true;
  }

  // The string overload does the lookup, then the text is parsed; out keeps its old value on
  // failure. A JSON 5.0 becomes the text "5.0" and is refused here, though a float member takes
  // it.
  bool value(const char* key, int& out, std::string& error) const {
    std::string t;
    if (!value(key, t, error)) return false;
    if (parseWholeNumber(t, out)) return true;
    error = where() + "\"" + key + "\" is not a whole number: " + quote(t);
    return false;
  }

  bool value(const char* key, float& out, std::string& error) const {
    std::string t;
    if (!value(key, t, error)) return false;
    if (parseDecimalNumber(t, out)) return true;
    error = where() + "\"" + key + "\" is not a number: " + quote(t);
    return false;
  }

  // The table's fields that the documents carry, in table order.
  template <class R>
  bool fill(R& r, bool portrait, std::string& error) const {
    for (const RecordField<R>& f : R::table.fields) {
      // The package has no key: buildRecords has already stored it, so it is passed over here.
      if (!f.key) continue;
      const bool ok = std::visit(
          [&](auto member) {
            auto& out = r.*member;
            // The member's type picks the overload of value. A picture needs both of its keys
            // although one address is kept, so whether a document is accepted does not depend on
            // how the screen is turned.
            if (!f.landscapeKey) return value(f.key, out, error);
            std::remove_reference_t<decltype(out)> p{}, l{};
            if (!value(f.key, p, error) || !value(f.landscapeKey, l, error)) return false;
            out = portrait ? p : l;
            return true;
          },
          f.member);
      if (!ok) return false;
    }
    return true;
  }

  std::string where() const { return "element " + std::to_string(index_) + ": "; }

 private:
  const json& j_;
  size_t index_;
};

// Fields are read in this order, so it also decides which of several problems in an element gets
// reported.
constexpr RecordField<CPData> kOfferFields[] = {
    {"CpGamePackage", &CPData::CpGamePackage},
    {"CpPriority", &CPData::CpPriority, "priority"},
    {"CloseBtnWait", &CPData::CloseBtnWait, "skipTime"},
    {"CpimageAdress", &CPData::CpimageAdress, "PortraitCPimageAdress", "LandscapeCPimageAdress"},
    {"CpDescription", &CPData::CpDescription, "description"},
};

constexpr RecordField<CpBanData> kBannerFields[] = {
    {"BanGamePackage", &CpBanData::BanGamePackage},
    {"BanPriority", &CpBanData::BanPriority, "priority"},
    {"BanImageAdress", &CpBanData::BanImageAdress, "PortraitBANimageAdress", "LandscapeBANimageAdress"},
    {"BanRefrestTime", &CpBanData::BanRefrestTime, "refreshTime"},
};

constexpr RecordField<CpIconData> kIconFields[] = {
    {"iconGamePackage", &CpIconData::iconGamePackage},
    {"iconPriority", &CpIconData::iconPriority, "priority"},
    {"iconImageAdress", &CpIconData::iconImageAdress, "imageAdress"},
    {"iconRefrestTime", &CpIconData::iconRefrestTime, "refreshTime"},
};

}  // namespace

// constinit has the tables filled at compile time, so other static initialisers can use them
// whatever the order. Their spans point at the arrays above, which live as long as the program.
constinit const RecordTable<CPData> CPData::table{
    "CustomCP.json", &CPData::CpGamePackage, &CPData::CpPriority, &CPData::CpimageAdress, kOfferFields};
constinit const RecordTable<CpBanData> CpBanData::table{
    "CustomBanner.json", &CpBanData::BanGamePackage, &CpBanData::BanPriority, &CpBanData::BanImageAdress,
    kBannerFields};
constinit const RecordTable<CpIconData> CpIconData::table{
    "CustomMoreGames.json", &CpIconData::iconGamePackage, &CpIconData::iconPriority, &CpIconData::iconImageAdress,
    kIconFields};

bool parseWholeNumber(std::string_view text, int& out) {
  const std::string_view s = numberText(text);
  if (s.empty()) return false;
  int v = 0;
  // from_chars stops at the first character it cannot use, so the end pointer must reach the end
  // of the text: "12a" stops after two digits and is refused. A value too large for an int comes
  // back as an error code.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

bool parseDecimalNumber(std::string_view text, float& out) {
  const std::string_view s = numberText(text);
  if (s.empty()) return false;
  // Digits, a point and an exponent only: from_chars also reads "inf" and "nan".
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  float v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

template <class R>
bool buildRecords(std::string_view document, const RecordContext& ctx, std::vector<R>& out, std::string& error,
                  std::vector<std::string>& notes) {
  // Cleared up front, so every refusal below leaves out empty; notes is only appended to.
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
  // With 103 elements, 100 are read and the note speaks of 3. Elements dropped further down still
  // count towards the limit.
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
    // The package is read first: an element dropped because of it never has its other keys
    // checked, so those cannot refuse the document.
    if (!e.value("packageName", package, error)) return false;
    if (package == ctx.ownPackage) continue;  // never promote the game to itself
    if (!isValidPackageId(package)) {
      notes.push_back(e.where() + "packageName " + quote(package) + " is not a store package id; left out");
      continue;
    }
    R r;
    r.*R::table.package = package;
    if (!e.fill(r, ctx.portrait, error)) return false;
    records.push_back(std::move(r));
  }
  // Handed over only once the loop has finished, so no half-read list gets out.
  out = std::move(records);
  return true;
}

template <class R>
std::vector<R> sortRecords(std::vector<R> records) {
  // Priorities 2, 1, 2 give the 1 first and then both 2s as they stood; std::sort would not
  // promise that.
  std::stable_sort(records.begin(), records.end(),
                   [](const R& a, const R& b) { return a.*R::table.priority < b.*R::table.priority; });
  return records;
}

// The template bodies live in this source file, so each record type needs its instantiations here
// for other sources to link against them.
template bool buildRecords(std::string_view, const RecordContext&, std::vector<CPData>&, std::string&,
                           std::vector<std::string>&);
template bool buildRecords(std::string_view, const RecordContext&, std::vector<CpBanData>&, std::string&,
                           std::vector<std::string>&);
template bool buildRecords(std::string_view, const RecordContext&, std::vector<CpIconData>&, std::string&,
                           std::vector<std::string>&);
template std::vector<CPData> sortRecords(std::vector<CPData>);
template std::vector<CpBanData> sortRecords(std::vector<CpBanData>);
template std::vector<CpIconData> sortRecords(std::vector<CpIconData>);

bool buildCpRecords(std::string_view document, const RecordContext& ctx, std::vector<CPData>& out, std::string& error,
                    std::vector<std::string>& notes) {
  return buildRecords(document, ctx, out, error, notes);
}
bool buildBanRecords(std::string_view document, const RecordContext& ctx, std::vector<CpBanData>& out,
                     std::string& error, std::vector<std::string>& notes) {
  return buildRecords(document, ctx, out, error, notes);
}
bool buildIconRecords(std::string_view document, const RecordContext& ctx, std::vector<CpIconData>& out,
                      std::string& error, std::vector<std::string>& notes) {
  return buildRecords(document, ctx, out, error, notes);
}

std::vector<CPData> sortCpRecords(std::vector<CPData> records) { return sortRecords(std::move(records)); }
std::vector<CpBanData> sortBanRecords(std::vector<CpBanData> records) { return sortRecords(std::move(records)); }
std::vector<CpIconData> sortIconRecords(std::vector<CpIconData> records) { return sortRecords(std::move(records)); }

}  // namespace sw
