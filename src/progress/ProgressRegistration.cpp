// Registration of the progress components: fields under the names scenes use, and the operations
// buttons may call.
#include "platform/core/Registry.h"
#include "platform/ui/UiGraphics.h"
#include "progress/DontDestroyMainLVManager.h"
#include "progress/MainLevelManager.h"
#include "progress/PreferenceCheckerManager.h"
#include "progress/SaveConfirmationDate.h"
#include "progress/TestCoinsAdd.h"
#include "progress/UnlockallLV.h"

namespace cr {

void registerProgressComponents(ComponentRegistry& r) {
  using M = MainLevelManager;
  // The handle is kept in a variable because the member list below expands to one separate
  // statement per saved member, which a single chained call could not hold.
  auto store = r.add<M>("MainLevelManager");
// Stringises the member's own identifier, so Coins expands to store.field("Coins", &M::Coins); and
// a member added to the list is registered without an edit here. Renaming a member therefore also
// changes the name scenes must use. Type goes unused.
#define CR_REGISTER_SAVED_FIELD(Type, Name) store.field(#Name, &M::Name);
  CR_PLAYER_DATA_MEMBERS(CR_REGISTER_SAVED_FIELD)
#undef CR_REGISTER_SAVED_FIELD
  store.field("LastCheckpointName", &M::LastCheckpointName)
      .field("CheckpointActive", &M::CheckpointActive)
      .field("CheckpointUsed", &M::CheckpointUsed)
      .field("FirstStart", &M::FirstStart)
      .method("SavePlayerData", &M::SavePlayerData)
      .method("LoadPlayerData", &M::LoadPlayerData)
      .method("StickerUnlock", &M::StickerUnlock)
      .method("SteeringWheelUnlock", &M::SteeringWheelUnlock)
      .method("PedalsUnlock", &M::PedalsUnlock)
      .method("GearBoxUnlock", &M::GearBoxUnlock)
      .method("Skip", &M::Skip)
      .method("RandomCoins", &M::RandomCoins);
  r.add<DontDestroyMainLVManager>("DontDestroyMainLVManager");
  r.add<UnlockallLV>("UnlockallLV")
      .field("zeroOrOne", &UnlockallLV::zeroOrOne)
      .field("extraCoin0or1", &UnlockallLV::extraCoin0or1)
      .method("UnlockAllLevel", &UnlockallLV::UnlockAllLevel);
  // Buttons find an operation by its string, so the exact spelling, capitals included, has to
  // match the scenes; the C++ method could be renamed without touching it.
  r.add<TestCoinsAdd>("TestCoinsAdd")
      .method("cashup", &TestCoinsAdd::cashup)
      .method("OpenALlLevels", &TestCoinsAdd::OpenALlLevels);
  r.add<PreferenceCheckerManager>("PreferenceCheckerManager");
  r.add<SaveConfirmationDate>("SaveConfirmationDate").field("_lastSaveDate", &SaveConfirmationDate::_lastSaveDate);
}

}  // namespace cr
