// Registration of the track hazards: spinning barriers, animated props, the smasher, the oil patch,
// the bollards and their crusher, and the small helpers. Fields under the names scenes use.
#include "hazards/AnimationPause.h"
#include "hazards/BallordOneHitColl.h"
#include "hazards/CarCrusherManager.h"
#include "hazards/ColorShader.h"
#include "hazards/DestroyAfterTime.h"
#include "hazards/ObstacleRotator.h"
#include "hazards/ObstacleRotatorZ.h"
#include "hazards/OilTrap.h"
#include "hazards/PhoneChangeMaterial.h"
#include "hazards/RandomColorsArray.h"
#include "hazards/RandomMaterialColor.h"
#include "hazards/RndShaderColArraay.h"
#include "hazards/RotatorElementsOnColl.h"
#include "hazards/SmasherAnimControler.h"
#include "hazards/Snap.h"
#include "hazards/UnderCarChecker.h"
#include "hazards/WoodenRandomArrayColor.h"
#include "menus/UIPanelManager.h"
#include "platform/core/Animation.h"
#include "platform/core/Registry.h"
#include "platform/render/Render.h"
#include "vehicle/CameraPriorityManager.h"

namespace cr {

// Ties each component type and its editable members to the strings scene content uses. A member
// can be renamed freely in C++, but changing a string here means changing the content that carries
// it. The FieldRange arguments state the limits of a numeric field.
void registerHazardsComponents(ComponentRegistry& r) {
  // start sets _onMove to false, so a value given by a scene does not last past it.
  r.add<ObstacleRotator>("ObstacleRotator")
      .field("_rotatorSpeed", &ObstacleRotator::_rotatorSpeed)
      .field("_onMove", &ObstacleRotator::_onMove);
  // The key here is "OnMove", without the underscore its sibling above uses; the two are not
  // interchangeable in content.
  r.add<ObstacleRotatorZ>("ObstacleRotatorZ")
      .field("_rotatorSpeed", &ObstacleRotatorZ::_rotatorSpeed)
      .field("OnMove", &ObstacleRotatorZ::OnMove);
  r.add<RotatorElementsOnColl>("RotatorElementsOnColl")
      .field("_obstacleRotatorZ", &RotatorElementsOnColl::_obstacleRotatorZ);
  // start looks the Animator up again and overwrites _anim, whatever the scene gave.
  r.add<AnimationPause>("AnimationPause").field("_anim", &AnimationPause::_anim);
  // Durations and the Blocked and Footprint values are bounded below by zero; the keys mix
  // underscored and plain names and must be matched exactly.
  r.add<SmasherAnimControler>("SmasherAnimControler")
      .field("_anim", &SmasherAnimControler::_anim)
      .field("_playDuration", &SmasherAnimControler::_playDuration, FieldRange::atLeast(0))
      .field("_restDuration", &SmasherAnimControler::_restDuration, FieldRange::atLeast(0))
      .field("_courutineIsRunning", &SmasherAnimControler::_courutineIsRunning)
      .field("BlockedFrom", &SmasherAnimControler::BlockedFrom, FieldRange::atLeast(0))
      .field("BlockedTo", &SmasherAnimControler::BlockedTo, FieldRange::atLeast(0))
      .field("Footprint", &SmasherAnimControler::Footprint, FieldRange::atLeast(0));
  r.add<OilTrap>("OilTrap");
  // Both managers may be left unset, since awake finds them by object name; the red material has
  // no such fallback and must come from the scene.
  r.add<BallordOneHitColl>("BallordOneHitColl")
      .field("_uIManager", &BallordOneHitColl::_uIManager)
      .field("_redBollardMaterial", &BallordOneHitColl::_redBollardMaterial)
      .field("_cameraPrioManager", &BallordOneHitColl::_cameraPrioManager);
  // _instantiatedObject is overwritten each time a bollard is flattened, so the template and the
  // parent are the values a scene needs to supply.
  r.add<CarCrusherManager>("CarCrusherManager")
      .field("_crushedBollard", &CarCrusherManager::_crushedBollard)
      .field("_instantiatedObject", &CarCrusherManager::_instantiatedObject)
      .field("_obstacles", &CarCrusherManager::_obstacles);
  r.add<UnderCarChecker>("UnderCarChecker").field("_carCrusherManager", &UnderCarChecker::_carCrusherManager);
  // The lower bound keeps the delay from being negative; 0 is allowed.
  r.add<DestroyAfterTime>("DestroyAfterTime")
      .field("_timeToDestroy", &DestroyAfterTime::_timeToDestroy, FieldRange::atLeast(0));
  r.add<Snap>("Snap");
  // Colour randomisers of the room props: renderers are taken on creation, so they are not fields
  // a scene sets (the phone's renderer is).
  r.add<RandomColorsArray>("RandomColorsArray").field("_colors", &RandomColorsArray::_colors);
  r.add<RandomMaterialColor>("RandomMaterialColor");
  // "_colors" is used by several types here; each key belongs to the type it is added to, so they
  // do not clash.
  r.add<RndShaderColArraay>("RndShaderColArraay").field("_colors", &RndShaderColArraay::_colors);
  r.add<WoodenRandomArrayColor>("WoodenRandomArrayColor").field("_colors", &WoodenRandomArrayColor::_colors);
  // _renderer is left out because awake assigns it.
  r.add<ColorShader>("ColorShader")
      .field("_color", &ColorShader::_color)
      .field("_smoothness", &ColorShader::_smoothness, FieldRange::between(0, 1));
  // The key is spelled "_meshRendere", and content has to use that spelling.
  r.add<PhoneChangeMaterial>("PhoneChangeMaterial")
      .field("_meshRendere", &PhoneChangeMaterial::_meshRendere)
      .field("_phoneMaterials", &PhoneChangeMaterial::_phoneMaterials);
}

}  // namespace cr
