#include "platform/bullet/internal/PhysicsEvents.h"

#include <algorithm>

#include "platform/bullet/BulletPhysics.h"
#include "platform/core/GameObject.h"

namespace cr {

namespace {
// A contact counts from 1 mm apart and lasts until 4 mm apart, so resting bodies whose contact
// distance jitters around zero do not flicker between enter and leave.
constexpr btScalar kTouchBegin = 0.001f;
constexpr btScalar kTouchKeep = 0.004f;

Vec3 velocityAt(const ColliderRec& r, const btVector3& p) {
  if (!r.body || !r.body->body) return {};
  const btRigidBody& b = *r.body->body;
  return fromBt(b.getVelocityInLocalPoint(p - b.getCenterOfMassPosition()));
}
}  // namespace

void PhysicsEvents::collect() {
  btDispatcher& d = *_sys.dynamics().getDispatcher();
  std::vector<Pair> now;
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      const ColliderRec* r0 = _sys.colliderRecOf(o0, pt.m_index0);
      const ColliderRec* r1 = _sys.colliderRecOf(o1, pt.m_index1);
      if (!r0 || !r1 || r0->objectSerial == r1->objectSerial) continue;
      Pair p;
      p.trigger = r0->kind != ColliderRec::Kind::Solid || r1->kind != ColliderRec::Kind::Solid;
      bool swap = r0->objectSerial > r1->objectSerial;
      p.objA = swap ? r1->objectSerial : r0->objectSerial;
      p.objB = swap ? r0->objectSerial : r1->objectSerial;
      // Distance test: overlapping for triggers; touching for contacts (looser once touching).
      btScalar dist = pt.getDistance();
      bool wasTouching = std::binary_search(_pairs.begin(), _pairs.end(), p);
      btScalar limit = p.trigger ? 0 : (wasTouching ? kTouchKeep : kTouchBegin);
      if (!(dist < limit)) continue;
      auto at = std::lower_bound(now.begin(), now.end(), p);
      if (at == now.end() || !at->sameKey(p)) {
        p.a = swap ? r1 : r0;
        p.b = swap ? r0 : r1;
        at = now.insert(at, std::move(p));
        if (!at->trigger) {
          at->velocityA = velocityAt(*at->a, pt.getPositionWorldOnB());
          at->velocityB = velocityAt(*at->b, pt.getPositionWorldOnB());
        }
      }
      if (at->trigger) continue;
      // Bullet's normal points from body 1 toward body 0; ours from b toward a.
      btVector3 nrm = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      at->contacts.push_back({fromBt(pt.getPositionWorldOnB()), fromBt(nrm), float(dist)});
      at->impulseOnA += fromBt(nrm * pt.getAppliedImpulse());
    }
  }

  // Diff against the last step: leaves first, then enters, each in key order.
  std::vector<Event> leaves, enters;
  std::size_t i = 0, j = 0;
  while (i < _pairs.size() || j < now.size()) {
    if (j == now.size() || (i < _pairs.size() && _pairs[i] < now[j])) {
      leaves.push_back({_pairs[i++], false, false});
    } else if (i == _pairs.size() || now[j] < _pairs[i]) {
      enters.push_back({now[j++], true, false});
    } else {
      ++i;
      ++j;
    }
  }
  _pairs = std::move(now);
  for (Event& e : leaves) {
    e.pair.contacts.clear();
    e.pair.impulseOnA = {};
    _queue.push_back(std::move(e));
  }
  for (Event& e : enters) _queue.push_back(std::move(e));
  deliverQueue();
}

void PhysicsEvents::colliderRemoved(const ColliderRec& rec) {
  std::vector<Pair> kept;
  bool any = false;
  for (Pair& p : _pairs) {
    if (p.a != &rec && p.b != &rec) {
      kept.push_back(std::move(p));
      continue;
    }
    any = true;
    // An enter still waiting in the queue is dropped with its pair: the other side never heard of it.
    bool pendingEnter = false;
    for (Event& e : _queue)
      if (!e.dead && e.enter && e.pair.sameKey(p)) {
        e.dead = true;
        pendingEnter = true;
      }
    if (pendingEnter) continue;
    Event e{std::move(p), false, false};
    e.pair.contacts.clear();
    e.pair.impulseOnA = {};
    _queue.push_back(std::move(e));
  }
  _pairs = std::move(kept);
  // Queued events of earlier pairs that name this collider still deliver (its memory lives to the
  // end of the frame); a removal inside a handler is delivered after that handler returns.
  if (any && !_delivering) deliverQueue();
}

bool PhysicsEvents::touching(const Collider& a, const Collider& b) const {
  for (const Pair& p : _pairs)
    if ((p.a->collider == &a && p.b->collider == &b) || (p.a->collider == &b && p.b->collider == &a)) return true;
  return false;
}

void PhysicsEvents::deliverQueue() {
  if (_delivering) return;
  _delivering = true;
  while (!_queue.empty()) {
    Event e = std::move(_queue.front());
    _queue.pop_front();
    if (!e.dead) deliver(e);
  }
  _delivering = false;
}

void PhysicsEvents::deliver(const Event& e) {
  const Pair& p = e.pair;
  sendSide(*p.a, *p.b, p, true, e.enter);
  sendSide(*p.b, *p.a, p, false, e.enter);
}

void PhysicsEvents::sendSide(const ColliderRec& self, const ColliderRec& other, const Pair& p, bool selfIsA,
                             bool enter) {
  if (!self.collider || !other.collider) return;
  GameObject* targets[2] = {self.object, nullptr};
  if (self.body && self.body->object != self.object) targets[1] = self.body->object;
  Collision col;
  if (!p.trigger) {
    col.collider = other.collider;
    col.rigidbody = other.body ? other.body->rb : nullptr;
    col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : other.object;
    col.relativeVelocity = selfIsA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
    col.contacts = p.contacts;
    if (!selfIsA)
      for (ContactPoint& c : col.contacts) c.normal = -c.normal;
    col.impulse = selfIsA ? p.impulseOnA : -p.impulseOnA;
  }
  for (GameObject* g : targets) {
    if (!g) continue;
    // Handlers may add or remove components: walk a copy.
    std::vector<Component*> comps;
    for (auto& c : g->components()) comps.push_back(c.get());
    for (Component* c : comps) {
      if (!c->isActiveAndEnabled()) continue;
      if (p.trigger) {
        if (enter) c->onTriggerEnter(*other.collider);
        else c->onTriggerExit(*other.collider);
      } else {
        if (enter) c->onCollisionEnter(col);
        else c->onCollisionExit(col);
      }
    }
  }
}

}  // namespace cr
