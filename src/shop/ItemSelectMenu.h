#pragma once
// What the four garage select menus share (GearBoxesSelectMenu, PedalsSelectMenu,
// SteeringWheelSelectMenu, StickerSelectMenu): the item toggles, next and previous, equip, the
// buy button with its two pop-ups, and each frame the buy and equip buttons kept in step with the
// item in view. Every control writes the kind's preference keys; the display follows next frame.
//
// Positions are list positions 0 .. _stickersAmount - 1; the item number that indexes the
// ownership array is the name of the display's template at that position.
#include <cstdint>

#include "platform/core/Component.h"

namespace cr {

class Button;
class GameObject;
class ItemUiDisplay;
class MainLevelManager;
class Text;
class Toggle;
struct ShopItemKind;

class ItemSelectMenu : public Component {
 public:
  explicit ItemSelectMenu(const ShopItemKind& kind) : _kind(kind) {}

  int32_t _actualButtonPressed = 0;
  int32_t _stickersAmount = 0;  // scene value: items in the list
  GameObject* _stickerBuyConfirmation = nullptr;
  GameObject* _notEnoughCoinsInfo = nullptr;
  Button* _buyStickerButton = nullptr;
  Button* _equipStickerButton = nullptr;
  Text* _equipedButtonText = nullptr;
  GameObject* _equippedIcon = nullptr;
  MainLevelManager* _mainLevelManager = nullptr;

  void awake() override { OnAwake(); }
  void update() override { BuyButtonLogic(); }

  // Creation: a stored selection past the list comes back to the last item; display and store
  // looked up by name.
  void OnAwake();
  void BuyButtonLogic();
  // An item toggle reporting itself: its object's name is the list position.
  void ItemSelected(Toggle* toggle);
  void NextStickerButton();
  void PreviousStickerButton();
  void Equip();
  // The buy button: the confirmation when the coins cover the price, else the coins-short note.
  void StickerBuyConfirmationUi();
  // The confirmation's yes: pays and marks the item owned (saved at once); never equips.
  void Buy();

 private:
  int selected() const;
  // The item number of the template at the selected position, or -1 (logged).
  int selectedItemNumber() const;
  bool ready(const char* step) const;

  const ShopItemKind& _kind;
  ItemUiDisplay* _stickerUiDisplay = nullptr;
};

}  // namespace cr
