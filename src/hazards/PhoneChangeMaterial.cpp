/*
 * Replaces one entry in the renderer's material list, or leaves the list as it was when a check
 * fails.
 */
#include "hazards/PhoneChangeMaterial.h"

#include <string>

#include "hazards/ColourPick.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"

namespace cr {

void PhoneChangeMaterial::start() {
  if (!_meshRendere) {
    logMissingRenderer(*this, "PhoneChangeMaterial");
    return;
  }
  // With 3 slots, 3 <= 3 stops here, before list[kCaseSlot] could index past the end.
  if (_meshRendere->materialCount() <= kCaseSlot) {
    log::error("PhoneChangeMaterial on '" + gameObject().name() + "': the renderer has " +
               std::to_string(_meshRendere->materialCount()) + " material slots, the case is slot 4");
    return;
  }
  Material* const* pick = pickFrom(_phoneMaterials, world().random(), *this, "PhoneChangeMaterial", "_phoneMaterials");
  // The chosen entry itself can be null; the slot then keeps its material.
  if (!pick || !*pick) return;
  std::vector<Material*> list = _meshRendere->getMaterials();
  list[kCaseSlot] = *pick;
  _meshRendere->setMaterials(list);
}

}  // namespace cr
