#pragma once
// The game's stored settings: a small persistent key-value store of integers and texts,
// kept in an SQLite file in the user's data folder.
//
// Every write is its own committed transaction before the call returns, and every read
// asks the file, so two scenes never see different values and a crash loses nothing that
// the game was told was saved. A file that cannot be used as a store (not a database,
// damaged, someone else's tables) is moved aside and kept, and the game starts over with
// defaults; a write that cannot be made throws StoreError instead of pretending.
//
// A store that cannot be written at all (a read-only folder or file, a full disk at start)
// is opened read-only instead, never moved aside: one line says progress cannot be saved,
// saveProblem() says why, and the session plays on, its writes kept in memory until it ends.
//
// Not thread-safe: the game calls it from the main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/ServiceLog.h"

namespace sw {

/// A store that could not be opened, read or written. Never swallowed by the store itself.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SettingsStore {
 public:
  using Value = std::variant<int, std::string>;
  using WriteObserver = std::function<void(const std::string& key, const Value& value)>;

  /// A closed store: reads answer their fallback, writes throw StoreError until open().
  SettingsStore();
  /// Opens `file` at once; see open() for what it does and throws.
  SettingsStore(std::filesystem::path file, LogFn log);
  /// Closes the file; every write has already been committed.
  ~SettingsStore();
  SettingsStore(SettingsStore&&) noexcept;
  SettingsStore& operator=(SettingsStore&&) noexcept;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// Opens or creates the store at `file` (its folder is created when missing), closing any
  /// store this object had open. A file that is not a usable store is renamed to
  /// "<file>.corrupt-N" (never overwriting an earlier one), one line is logged and a fresh
  /// store is created. Throws StoreError when no store can be kept there at all (the folder
  /// cannot be made, the file cannot be moved aside, the store is locked by another program).
  void open(std::filesystem::path file, LogFn log);
  /// Closes the file; safe to call on a closed store. Reads then answer their fallback.
  void close();
  /// True between a successful open() and close().
  bool isOpen() const;
  /// The open store's file; empty while closed.
  const std::filesystem::path& file() const;
  /// True when the open store cannot be written: writes then last for this session only.
  bool readOnly() const;
  /// Why progress cannot be saved ("read-only folder", "read-only file", "the disk is
  /// full", ...), for a line where a parent sees it; empty while saving works.
  const std::string& saveProblem() const;

  /// The integer stored under `key`; `fallback` when the key is absent, holds a text, or the
  /// store is closed. Throws StoreError when the file cannot be read (so an error is never
  /// mistaken for "never saved").
  int getInt(std::string_view key, int fallback = 0) const;
  /// The text stored under `key`; `fallback` when absent, holding an integer, or closed.
  /// Throws StoreError when the file cannot be read.
  std::string getString(std::string_view key, std::string fallback = {}) const;
  /// True when `key` holds a value of either type. Throws StoreError when unreadable.
  bool hasKey(std::string_view key) const;
  /// Every key with its value, in key order. Throws StoreError when unreadable.
  std::map<std::string, Value> all() const;

  /// Stores an integer under `key`, replacing any value of either type; committed before it
  /// returns, then the write observer is called. Throws StoreError when it could not be made
  /// (disk full, read-only file, closed store); the stored value is then unchanged. A store
  /// opened read-only keeps it for this session instead (see saveProblem()).
  void setInt(std::string_view key, int value);
  /// Stores a text under `key`; same rules as setInt(). Any bytes are kept as given.
  void setString(std::string_view key, std::string_view value);
  /// Removes `key` (nothing happens when absent); committed before it returns. Does not call
  /// the write observer. Throws StoreError when it could not be made.
  void deleteKey(std::string_view key);

  /// Called after each successful setInt()/setString() with the key and the value now stored.
  /// Pass an empty function to remove it. Kept across open() and close().
  void setWriteObserver(WriteObserver observer);

 private:
  struct Impl;
  void write(std::string_view key, const Value& value);
  // A value this read-only session wrote (`known`: the key was written or deleted).
  const Value* unsaved(std::string_view key, bool& known) const;

  std::unique_ptr<Impl> impl_;
  WriteObserver observer_;
};

}  // namespace sw
