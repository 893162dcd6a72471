/*
 * Holds one constant row per accessory kind and turns names into values. A kind name finds its
 * row, and a template's root name gives its item number. The ownership array and the unlock are
 * pointers to members, so a row refers to no particular store and is applied to the
 * MainLevelManager the caller has.
 */
#include "shop/ShopItemKind.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "platform/core/Assets.h"
#include "progress/MainLevelManager.h"

namespace cr {

const ShopItemKind kGearBoxesKind{names::GearBoxesUiDisplay,    keys::GearBoxesSelected,
                                  keys::GearBoxesEquiped,       "Equiped",
                                  &MainLevelManager::GearBoxes, &MainLevelManager::GearBoxUnlock};
const ShopItemKind kPedalsKind{names::PedalsUiDisplay,    keys::PedalsSelected,
                               keys::PedalsEquiped,       "Equiped",
                               &MainLevelManager::Pedals, &MainLevelManager::PedalsUnlock};
const ShopItemKind kSteeringWheelKind{names::SteeringWheelUiDisplay,     keys::SteeringWheelSelected,
                                      keys::SteeringWheelEquiped,        "Equiped",
                                      &MainLevelManager::SteeringWheels, &MainLevelManager::SteeringWheelUnlock};
const ShopItemKind kStickerKind{names::StickerUiDisplay,     keys::StickerSelected,
                                keys::StickerEquiped,        "Equipped",
                                &MainLevelManager::Stickers, &MainLevelManager::StickerUnlock};

const ShopItemKind* shopItemKindNamed(std::string_view name) {
  for (const ShopItemKind* k : {&kGearBoxesKind, &kPedalsKind, &kSteeringWheelKind, &kStickerKind})
    if (k->selectedKey == std::string(name) + "Selected") return k;
  return nullptr;
}

int itemNumberOf(const Template& item) {
  auto it = item.root->find("name");
  if (it == item.root->end() || !it->is_string()) return -1;
  const std::string& name = it->get_ref<const std::string&>();
  int n = -1;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  // The whole name must be the number: "12" gives 12, while "12a" stops before the end, "-3" is
  // negative, and an empty or overflowing name sets ec, so these give -1.
  if (ec != std::errc() || end != name.data() + name.size() || n < 0) return -1;
  return n;
}

}  // namespace cr
