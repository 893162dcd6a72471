/*
 * Sends both kinds of contact to one log routine; trigger contacts are filtered first, collisions
 * are not.
 */
#include "hazards/OilTrap.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace cr {

void OilTrap::report() {
  log::info("Dziala1");
  log::info("Dziala2");
}

void OilTrap::onCollisionEnter(const Collision&) { report(); }

void OilTrap::onTriggerEnter(Collider& other) {
  const Rigidbody* body = other.attachedRigidbody();
  // A collider without a body logs nothing.
  if (body && &body->gameObject() == &other.gameObject()) report();
}

}  // namespace cr
