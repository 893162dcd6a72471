#pragma once
// What the four garage displays share (GearBoxesUiDisplay, PedalsUiDisplay,
// SteeringWheelUiDisplay, StickerUiDisplay): a copy of the item in view under _stickerUIHolder and
// its price, following the kind's selected key each frame. The sticker display also keeps a copy
// of the equipped sticker under _stickerUIHolderCar, on the menu's display car.
//
// The item list is Stickers: templates in list order, each named with its item number and carrying
// a StickerPrice. The display owns its copies and replaces them when the key moves.
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class GameObject;
class Template;
class Text;
struct ShopItemKind;

class ItemUiDisplay : public Component {
 public:
  explicit ItemUiDisplay(const ShopItemKind& kind) : _kind(kind) {}

  std::vector<Template*> Stickers;
  GameObject* _stickerUIHolder = nullptr;
  GameObject* _stickerUIHolderCar = nullptr;  // sticker kind only
  Text* _priceUiSticker = nullptr;
  GameObject* OldChosenStickerCopy = nullptr;

  // Creation: the kind's selected and equipped keys are written as 0 when missing.
  void awake() override;
  void start() override;
  void update() override;

  // Price in coins of the copy in view; -1 when there is no copy or it carries no StickerPrice.
  int priceInView() const;
  const ShopItemKind& kind() const { return _kind; }

 private:
  // A live copy of Stickers[position] under holder, or nullptr (logged) when the position is
  // outside the list or the holder is missing.
  GameObject* copyOf(int position, GameObject* holder);
  void replace(GameObject*& copy, int position, GameObject* holder);
  bool keepsEquippedCopy() const;

  const ShopItemKind& _kind;
  GameObject* _oldChosenStickerCopy2 = nullptr;
  int _oldChosenSticker = 0;
  int _oldChosenSticker2 = 0;
};

}  // namespace cr
