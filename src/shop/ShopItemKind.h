#pragma once
// The four kinds of car accessory sold in the garage and what tells them apart: the display's
// scene object, the two preference keys (the list position in view and the one equipped), the
// equip button's label on the equipped item, the progress store's ownership array and its unlock.
// The select menus and displays of every kind run the same steps on one of these rows.
#include <string>
#include <string_view>

#include "platform/core/RefArray.h"

namespace cr {

class MainLevelManager;
class Template;

struct ShopItemKind {
  std::string_view displayObject;  // "GearBoxesUiDisplay"
  std::string_view selectedKey;    // "GearBoxesSelected": list position in view
  std::string_view equippedKey;    // "GearBoxesEquiped": list position equipped
  std::string_view equippedLabel;  // the equip button's text while the item in view is equipped
  RefArray<bool> MainLevelManager::*owned;
  void (MainLevelManager::*unlock)(int);
};

extern const ShopItemKind kGearBoxesKind;
extern const ShopItemKind kPedalsKind;
extern const ShopItemKind kSteeringWheelKind;
extern const ShopItemKind kStickerKind;

// The kind named "GearBoxes", "Pedals", "SteeringWheel" or "Sticker" (as its keys begin), or
// nullptr for any other name.
const ShopItemKind* shopItemKindNamed(std::string_view name);

// The item number a template carries as its root object's name ("0", "1", ...); -1 when the name
// is not a decimal number (a fault of the scene, logged by the caller).
int itemNumberOf(const Template& item);

}  // namespace cr
