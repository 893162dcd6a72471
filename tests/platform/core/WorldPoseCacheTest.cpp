// Kept world poses and remembered type look-ups must give exactly what a fresh computation gives.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "platform/core/World.h"

using namespace cr;

namespace {

// sameBits compares this struct as raw bytes, so its members have to fill it without padding; a
// padding byte holds an unspecified value and could make equal poses differ.
struct Pose {
  Vec3 position, scale;
  Quat rotation, inverse;
  Vec3 local;  // a fixed world point in the object's frame
};
const Vec3 kWorldPoint{0.5f, -1.25f, 2.f};

// Stricter than comparing floats: 0 and -0 count as different, and a NaN equals itself when its
// bits match.
bool sameBits(const Pose& a, const Pose& b) { return std::memcmp(&a, &b, sizeof(Pose)) == 0; }

Pose poseOf(const Transform& t) {
  return {t.position(), t.lossyScale(), t.rotation(), t.inverseRotation(), t.inverseTransformPoint(kWorldPoint)};
}

// The world pose of o worked out from the local poses up its chain of parents, the way a walk up
// the parents computes it, with nothing kept.
Quat walkedRotation(const GameObject& o) {
  const Transform& t = o.transform();
  // The recursion reaches the top parent first and normalises after each product on the way down.
  // Float products round differently when regrouped, so another order could miss the kept value by
  // a bit.
  return o.parent() ? (walkedRotation(*o.parent()) * t.localRotation()).normalized() : t.localRotation();
}
// Multiplies the local scales axis by axis and ignores rotation. Once root has grown to (2, 2,
// 0.5), mid's (1.1, 0.9, 1.3) gives (2.2, 1.8, 0.65).
Vec3 walkedScale(const GameObject& o) {
  const Transform& t = o.transform();
  return o.parent() ? scale(walkedScale(*o.parent()), t.localScale()) : t.localScale();
}
Vec3 walkedLocal(const GameObject& o, Vec3 world) {
  const Transform& t = o.transform();
  // The parent chain is undone first, so v is in the parent's frame when this object's own
  // position, rotation and scale are taken off, in that order.
  Vec3 v = o.parent() ? walkedLocal(*o.parent(), world) : world;
  v = t.localRotation().inverse() * (v - t.localPosition());
  // An axis scaled to 0 has no inverse; it gives 0 here instead of an infinity or a NaN.
  auto div = [](float a, float s) { return s != 0 ? a / s : 0.f; };
  return {div(v.x, t.localScale().x), div(v.y, t.localScale().y), div(v.z, t.localScale().z)};
}
Pose walkedPose(const GameObject& o) {
  Vec3 p = o.transform().localPosition();
  // The local position is already in the parent's frame, so the walk starts at the parent and each
  // step carries p one frame further up.
  for (const GameObject* up = o.parent(); up; up = up->parent()) {
    const Transform& t = up->transform();
    p = t.localRotation() * scale(p, t.localScale()) + t.localPosition();
  }
  const Quat r = walkedRotation(o);
  return {p, walkedScale(o), r, r.inverse(), walkedLocal(o, kWorldPoint)};
}

}  // namespace

TEST(WorldPoseCache, EveryWriteAboveAnObjectShowsInItsWorldPoseToTheBit) {
  World w;
  GameObject* root = w.createObject("root");
  GameObject* mid = w.createObject("mid", root);
  GameObject* leaf = w.createObject("leaf", mid);
  GameObject* other = w.createObject("other");
  root->transform().setLocalPosition({1.5f, -0.25f, 3.f});
  root->transform().setLocalEulerAngles({10, 33, -7});
  mid->transform().setLocalPosition({0.3f, 0.1f, -2.f});
  mid->transform().setLocalEulerAngles({-40, 5, 61});
  mid->transform().setLocalScale({1.1f, 0.9f, 1.3f});
  leaf->transform().setLocalPosition({0.07f, 0.2f, 0.4f});
  other->transform().setLocalEulerAngles({0, 90, 0});

  // The entries build on one another: each runs on the tree the one before it left, so reordering
  // them changes what is tested. The lambdas capture nothing, which lets them convert to plain
  // function pointers.
  const std::pair<const char*, void (*)(GameObject*, GameObject*, GameObject*, GameObject*)> writes[] = {
      {"root moves",
       [](GameObject* r, GameObject*, GameObject*, GameObject*) {
         r->transform().setLocalPosition({2, 0, 1});
       }},
      {"root turns",
       [](GameObject* r, GameObject*, GameObject*, GameObject*) {
         r->transform().rotate({0, 17, 0});
       }},
      {"root grows",
       [](GameObject* r, GameObject*, GameObject*, GameObject*) {
         r->transform().setLocalScale({2, 2, 0.5f});
       }},
      {"mid turns in the world",
       [](GameObject*, GameObject* m, GameObject*, GameObject*) { m->transform().setRotation(Quat::euler(5, 6, 7)); }},
      {"mid moves in the world",
       [](GameObject*, GameObject* m, GameObject*, GameObject*) {
         m->transform().setPosition({-1, 4, 2});
       }},
      {"leaf turns",
       [](GameObject*, GameObject*, GameObject* l, GameObject*) {
         l->transform().setLocalEulerAngles({3, 2, 1});
       }},
      {"mid under other, world pose kept",
       [](GameObject*, GameObject* m, GameObject*, GameObject* o) { m->setParent(o, true); }},
      {"other turns",
       [](GameObject*, GameObject*, GameObject*, GameObject* o) {
         // Mid and leaf hang under other by now, so this turn has to reach both.
         o->transform().rotate({12, 0, 4});
       }},
      {"mid back under root, local pose kept",
       [](GameObject* r, GameObject* m, GameObject*, GameObject*) { m->setParent(r, false); }},
      {"root turns again",
       [](GameObject* r, GameObject*, GameObject*, GameObject*) {
         r->transform().rotate({0, 0, 45});
       }},
  };
  for (const auto& [what, write] : writes) {
    // Read first, so that every object holds a kept pose the write has to forget.
    for (GameObject* o : {root, mid, leaf, other}) (void)poseOf(o->transform());
    write(root, mid, leaf, other);
    // Leaf is read first, while no parent has been read since the write, so it cannot lean on a
    // parent's pose already being refreshed.
    for (GameObject* o : {leaf, mid, root, other})
      EXPECT_TRUE(sameBits(poseOf(o->transform()), walkedPose(*o))) << what << ": " << o->name();
  }
}

namespace {
struct Base : Component {};
struct Derived : Base {};
// Not a Component, so a Component pointer gets here only by a cast across Marked's two bases,
// which changes the address.
struct Marker {
  virtual ~Marker() = default;
};
struct Marked : Component, Marker {};
template <int N>
struct Kind : Component {};

template <int... N>
void addKinds(GameObject* o, std::integer_sequence<int, N...>) {
  (o->addComponent<Kind<N>>(), ...);
}
template <class T>
std::vector<T*> byDynamicCast(const GameObject& o) {
  std::vector<T*> out;
  for (auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}
}  // namespace

TEST(WorldPoseCache, LookUpsByTypeAnswerAsDynamicCastOverManyTypes) {
  World w;
  GameObject* o = w.createObject("o");
  // More component types than the look-up remembers at once, so slots are shared and replaced.
  addKinds(o, std::make_integer_sequence<int, 100>{});
  o->addComponent<Base>();
  o->addComponent<Derived>();
  o->addComponent<Marked>();
  // Later rounds ask again for types whose remembered answer may have been replaced since the
  // round before.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(o->getComponents<Base>(), byDynamicCast<Base>(*o));
    EXPECT_EQ(o->getComponents<Base>().size(), 2u);
    EXPECT_EQ(o->getComponents<Derived>(), byDynamicCast<Derived>(*o));
    EXPECT_EQ(o->getComponents<Kind<37>>(), byDynamicCast<Kind<37>>(*o));
    EXPECT_EQ(o->getComponents<Marker>(), byDynamicCast<Marker>(*o));  // a cast across to another base
    // 100 kinds plus Base, Derived and Marked; the object's Transform is not among them.
    EXPECT_EQ(o->getComponents<Component>().size(), 103u);
    EXPECT_EQ(w.findObjectsOfType<Derived>().size(), 1u);
  }
}
