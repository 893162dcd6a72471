#pragma once
// The preference store: small values that survive restarts (player choices, counters, remembered
// selections). A flat map from text keys to one 32-bit int, 32-bit float or string each.
//
// Rules every implementation keeps:
// - A missing key reads as the caller's fallback (0, 0.0f or "" unless given).
// - Each key holds one type. Writing a key with another type replaces the old value and type.
//   Reading a key with the wrong getter (getInt of a key holding a float, and so on) returns the
//   fallback, as engine preference stores do; the value is not converted. hasKey() is true
//   whatever the type.
// - Writes take effect at once for later reads; persistence is the store's business (see
//   FilePreferences), driven by the engine calling flushIfDue() every frame and flush() at every
//   scene load and at exit.
// - Main thread only; nothing is locked.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace cr {

class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual int32_t getInt(std::string_view key, int32_t fallback = 0) const = 0;
  virtual float getFloat(std::string_view key, float fallback = 0.f) const = 0;
  virtual std::string getString(std::string_view key, std::string_view fallback = "") const = 0;
  virtual void setInt(std::string_view key, int32_t value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;

  // Writes pending changes now (scene loads, exit).
  virtual void flush() = 0;
  // Called once per frame with real (unscaled) seconds; writes pending changes once they have
  // waited the store's coalescing interval.
  virtual void flushIfDue(double realNow) = 0;
};

using PrefValue = std::variant<int32_t, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// Keys in memory only: tests, and the base of FilePreferences. flush() and flushIfDue() do nothing.
class MemoryPreferences : public Preferences {
 public:
  int32_t getInt(std::string_view key, int32_t fallback = 0) const override;
  float getFloat(std::string_view key, float fallback = 0.f) const override;
  std::string getString(std::string_view key, std::string_view fallback = "") const override;
  void setInt(std::string_view key, int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void flush() override {}
  void flushIfDue(double) override {}

  const PrefMap& values() const { return _values; }

 protected:
  // Called after every write that changed a stored value or type (rewriting the same value, bit
  // for bit, is not a change, so a key set to the same value every frame costs no disk writes).
  virtual void changed() {}
  PrefMap _values;

 private:
  void set(std::string_view key, PrefValue value);
};

// The on-disk form: a JSON object {"format": ..., "version": 1, "keys": {key: {type: value}}}
// where type is "int", "float" or "string". Floats are written as the shortest decimal that reads
// back to the same bits; NaN and infinities, which JSON cannot hold, as "floatBits": 8 hex digits.
// Strings and keys that are not valid UTF-8 go hex-encoded ("stringHex", and the "hexKeys" object)
// so every byte survives. decode is strict: anything else is an error, never a partial map.
std::string encodePreferences(const PrefMap& values);
std::optional<PrefMap> decodePreferences(std::string_view text, std::string* error = nullptr);

// Keys kept in one file (normally DataFolders::config + "/" + kPrefsFileName).
// Loading: a missing file is a first start (empty store, no log). A file that cannot be read or
// does not decode gives one log line, the store starts empty and the file is renamed aside to
// path + ".bad-<UTC yyyyMMdd-HHmmss>" so it is never overwritten; if even that rename fails, the
// store keeps no file this run (one log line says so) rather than overwrite it. Temporary files
// left by a crash in the middle of a write are removed.
// Saving: changes are coalesced. The first flushIfDue() that sees unsaved changes starts a clock;
// once flushInterval real seconds have passed the whole store is written atomically
// (writeFileAtomically), so a crash loses at most about one interval of changes and never
// corrupts the file. flush() writes at once. A failed write logs one line (until a write succeeds
// again) and is retried an interval later. The destructor flushes.
class FilePreferences final : public MemoryPreferences {
 public:
  static constexpr double kDefaultFlushInterval = 1.0;  // real seconds
  static constexpr size_t kMaxFileBytes = 16u << 20;    // a larger file is treated as damaged

  explicit FilePreferences(std::string path, double flushInterval = kDefaultFlushInterval, bool doFsync = true);
  ~FilePreferences() override;
  FilePreferences(const FilePreferences&) = delete;
  FilePreferences& operator=(const FilePreferences&) = delete;

  void flush() override;
  void flushIfDue(double realNow) override;

  const std::string& path() const { return _path; }
  bool hasUnsavedChanges() const { return _dirty; }
  // Where a damaged file was moved at load; empty when none was.
  const std::string& setAsidePath() const { return _setAsidePath; }
  // Files successfully written so far (coalescing diagnostics, benchmarks).
  int writeCount() const { return _writeCount; }

 private:
  void changed() override;
  void load();
  void setAside(const std::string& problem);
  void removeStaleTemporaries() const;
  void write();

  std::string _path;
  std::string _setAsidePath;
  double _flushInterval;
  bool _doFsync;
  bool _dirty = false;
  bool _clockStarted = false;
  double _dirtySince = 0;  // real seconds, from flushIfDue
  bool _failing = false;   // last write failed (logged once until it works again)
  bool _saveDisabled = false;
  int _writeCount = 0;
};

inline constexpr const char* kPrefsFileName = "prefs.json";

}  // namespace cr
