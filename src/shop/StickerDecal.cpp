/*
 * Decides once, on creation, between picture and decal by looking for a Canvas above the object.
 */
#include "shop/StickerDecal.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"

namespace cr {

void StickerDecal::awake() {
  if (!_picture || !_decal)
    return log::error("StickerDecal: picture or decal not set on '" + gameObject().name() + "'");
  GameObject* parent = gameObject().parent();
  // The search starts at the parent, so an object without one counts as outside the interface and
  // shows its decal.
  const bool inUi = parent && parent->getComponentInParent<Canvas>();
  _picture->gameObject().setActive(inUi);
  _decal->gameObject().setActive(!inUi);
  if (inUi) return;
  if (Material* m = _decal->material(0)) m->texture = _picture->sprite;
}

}  // namespace cr
