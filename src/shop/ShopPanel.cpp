/*
 * Opening and closing only sets the object's active flag; no state is kept here.
 */
#include "shop/ShopPanel.h"

#include "platform/core/GameObject.h"

namespace cr {

void ShopPanel::Show() { gameObject().setActive(true); }
void ShopPanel::Hide() { gameObject().setActive(false); }

}  // namespace cr
