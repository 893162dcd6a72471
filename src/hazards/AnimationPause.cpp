/*
 * Freezes an animated prop on contact with the player: start looks up the Animator on this object
 * or a parent, and the collision handler sets its playback speed to zero.
 */
#include "hazards/AnimationPause.h"

#include "game/ObjectNames.h"
#include "platform/core/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace cr {

void AnimationPause::start() { _anim = gameObject().getComponentInParent<Animator>(); }

void AnimationPause::onCollisionEnter(const Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag(names::PlayerTag)) return;
  if (!_anim) {
    log::error("AnimationPause on '" + gameObject().name() + "': no Animator on it or its parents");
    return;
  }
  // Nothing in this class raises the speed again, so the prop holds the pose it had reached.
  _anim->speed = 0;
}

}  // namespace cr
