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
  r.add<M>("MainLevelManager")
      .field("EasyLevels", &M::EasyLevels)
      .field("MediumLevels", &M::MediumLevels)
      .field("HardLevels", &M::HardLevels)
      .field("VeryHardLevels", &M::VeryHardLevels)
      .field("UltraHardLevels", &M::UltraHardLevels)
      .field("EasyLevelsExtraCoins", &M::EasyLevelsExtraCoins)
      .field("MediumLevelsExtraCoins", &M::MediumLevelsExtraCoins)
      .field("HardLevelsExtraCoins", &M::HardLevelsExtraCoins)
      .field("VeryHardLevelsExtraCoins", &M::VeryHardLevelsExtraCoins)
      .field("UltraHardLevelsExtraCoins", &M::UltraHardLevelsExtraCoins)
      .field("Stickers", &M::Stickers)
      .field("SteeringWheels", &M::SteeringWheels)
      .field("Pedals", &M::Pedals)
      .field("GearBoxes", &M::GearBoxes)
      .field("Coins", &M::Coins)
      .field("SkipsAmount", &M::SkipsAmount)
      .field("AdsDisabled", &M::AdsDisabled)
      .field("EasyRecords", &M::EasyRecords)
      .field("MediumRecords", &M::MediumRecords)
      .field("HardRecords", &M::HardRecords)
      .field("VeryHardRecords", &M::VeryHardRecords)
      .field("UltraHardRecords", &M::UltraHardRecords)
      .field("LastCheckpointName", &M::LastCheckpointName)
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
  r.add<TestCoinsAdd>("TestCoinsAdd")
      .method("cashup", &TestCoinsAdd::cashup)
      .method("OpenALlLevels", &TestCoinsAdd::OpenALlLevels);
  r.add<PreferenceCheckerManager>("PreferenceCheckerManager");
  r.add<SaveConfirmationDate>("SaveConfirmationDate").field("_lastSaveDate", &SaveConfirmationDate::_lastSaveDate);
}

}  // namespace cr
