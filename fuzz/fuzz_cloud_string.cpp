// Feeds arbitrary downloaded snapshot bytes to the cloud save reader under cultures with a decimal
// point, a decimal comma and a non-ASCII minus. Whatever the bytes, the reader must not crash, and
// a rejected text must leave the progress exactly as it was; an accepted one must give arrays of
// the fixed sizes, which write back as 705 values that read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/CloudSaveString.h"
#include "platform/core/Log.h"
#include "platform/services/Culture.h"

namespace {

cr::PlayerData sentinel() {
  cr::PlayerData d;
  d.EasyLevels = cr::RefArray<int32_t>(43, 3);
  d.Coins = 17;
  d.EasyRecords = cr::RefArray<float>(43, 9.5f);
  return d;
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (cr::log::setQuiet(true), true);
  (void)quiet;
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const std::string ascii = cr::decodeCloudBytes(raw);
  for (const char* name : {"invariant", "de-DE", "sv-SE", "fr-FR"}) {
    const cr::Culture& culture = *cr::Culture::byName(name);
    for (std::string_view text : {raw, std::string_view(ascii)}) {
      cr::PlayerData target = sentinel();
      const cr::PlayerData before = target;
      const cr::CloudLoadResult r = cr::parseCloudSaveString(text, culture, target);
      if (!r.ok) {
        check(target == before && target.EasyLevels.sameAs(before.EasyLevels));
        check(r.reason.rfind("rejected: ", 0) == 0 && r.reason.find('\n') == std::string::npos);
        continue;
      }
      check(target.EasyLevels.size() == 43 && target.Stickers.size() == 36 && target.GearBoxes.size() == 7);
      check(!r.recordsLoaded || target.UltraHardRecords.size() == 43);
      if (r.recordsLoaded) {
        const std::string again = cr::buildCloudSaveString(target, culture);
        std::size_t bars = 0;
        for (char c : again) bars += c == '|';
        check(bars == cr::kCloudValueCount);
        cr::PlayerData reread;
        check(cr::parseCloudSaveString(again, culture, reread).ok);  // the writer's text reads back
      }
    }
  }
  return 0;
}
