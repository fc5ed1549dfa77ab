#pragma once
// The records of the three cross-promotion documents and the builder that reads them.
// Kept free of the engine so that the fuzz target can drive the builder on its own.
//
// A document is a JSON array of objects; every key of its kind is required and case-
// sensitive. Each value may be a JSON string or number and is read as text, then parsed:
// "priority" and "skipTime" as whole numbers, "refreshTime" as a decimal number with a
// point, whatever the locale. A document that breaks any of this is refused as a whole.
// Elements for the running game's own package, or whose "packageName" is not a store
// package id, are left out with one note each (a package name ends up in a store link).
// A key written twice in one element counts once, with its last value, as JSON readers
// commonly do; that is the rule servers may rely on.
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sw {

/// One field of a record: its name in scene files and, when the documents carry it, its key
/// there. The member's type says how a document's value is read: an int as a whole number, a
/// float as a decimal number, a string as it is.
template <class R>
struct RecordField {
  const char* name;
  std::variant<int R::*, float R::*, std::string R::*> member;
  const char* key = nullptr;           // null: not in the documents
  const char* landscapeKey = nullptr;  // a picture: `key` is then the portrait one
};

/// Everything the reader, the scene lists and the download stage know of one record type.
/// The package comes from every document's "packageName", read before the fields.
template <class R>
struct RecordTable {
  const char* document;
  std::string R::*package;
  int R::*priority;
  std::string R::*picture;                 // the picture's address
  std::span<const RecordField<R>> fields;  // in the order they are read
};

/// One full-screen offer (CustomCP.json).
struct CPData {
  int CpPriority = 0;
  std::string CpimageAdress;  // portrait or landscape picture, by the orientation at parse time
  std::string CpGamePackage;
  std::string CpDescription;
  int CloseBtnWait = 0;  // seconds before the close button shows
  static const RecordTable<CPData> table;
};

/// One custom banner (CustomBanner.json).
struct CpBanData {
  std::string BanImageAdress;
  std::string BanGamePackage;
  int BanPriority = 0;
  float BanRefrestTime = 0;  // seconds on screen
  static const RecordTable<CpBanData> table;
};

/// One custom icon (CustomMoreGames.json).
struct CpIconData {
  float iconRefrestTime = 0;
  int iconPriority = 0;
  std::string iconImageAdress;
  std::string iconGamePackage;
  static const RecordTable<CpIconData> table;
};

struct RecordContext {
  std::string ownPackage;  // the running game's package id
  bool portrait = false;   // the screen's orientation now
};

/// Elements read from one document: a promotion lists a handful of games, and every record
/// costs its pictures and a place in the rotations.
inline constexpr size_t kMaxPromoElements = 100;

/// Builds the records of a document in document order; elements past `kMaxPromoElements` are
/// left out with one note. False with `error` set when the
/// document is refused (then `out` is left empty); `notes` gets one line per left-out element.
/// For CPData, CpBanData and CpIconData.
template <class R>
bool buildRecords(std::string_view document, const RecordContext& ctx, std::vector<R>& out, std::string& error,
                  std::vector<std::string>& notes);
bool buildCpRecords(std::string_view document, const RecordContext& ctx, std::vector<CPData>& out, std::string& error,
                    std::vector<std::string>& notes);
bool buildBanRecords(std::string_view document, const RecordContext& ctx, std::vector<CpBanData>& out,
                     std::string& error, std::vector<std::string>& notes);
bool buildIconRecords(std::string_view document, const RecordContext& ctx, std::vector<CpIconData>& out,
                      std::string& error, std::vector<std::string>& notes);

/// Ascending by priority; equal priorities keep their document order.
template <class R>
std::vector<R> sortRecords(std::vector<R> records);
std::vector<CPData> sortCpRecords(std::vector<CPData> records);
std::vector<CpBanData> sortBanRecords(std::vector<CpBanData> records);
std::vector<CpIconData> sortIconRecords(std::vector<CpIconData> records);

/// A whole number written as text: optional spaces around, an optional sign, digits, and it
/// fits in an int. False otherwise.
bool parseWholeNumber(std::string_view text, int& out);
/// A decimal number with a point (and an optional exponent), finite and within float range.
bool parseDecimalNumber(std::string_view text, float& out);

}  // namespace sw
