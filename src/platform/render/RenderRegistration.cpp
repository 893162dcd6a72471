// Registration of the render module's scene components: renderers, cameras and the camera rig, the
// sun, particles, the frame-rate label and the intro timeline's director.
#include "platform/core/Registry.h"
#include "platform/render/CameraRig.h"
#include "platform/render/PlayableDirector.h"
#include "platform/render/Render.h"
#include "platform/render/internal/FpsCounter.h"
#include "platform/ui/UiGraphics.h"  // the frame-rate label is a Text

namespace cr {

// Gives the registry one entry per component type, built by chaining field and method calls on
// what add returns. A field pairs a string with a member pointer. The compiler checks the pointer
// but not the string, so a misspelt or altered string still builds and merely registers the member
// under another name.
void registerRenderComponents(ComponentRegistry& r) {
  // One set of fields serves every mesh kind. In RenderSystem, primitiveKey counts radius for
  // "roundedBox" and height for "capsule". Zero is allowed for radius but not for size, which
  // becomes the scale of the model matrix and would flatten the mesh at 0.
  r.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("size", &MeshRenderer::size, FieldRange::positive())
      .field("center", &MeshRenderer::center)
      .field("meshRotation", &MeshRenderer::meshRotation)
      .field("radius", &MeshRenderer::radius, FieldRange::atLeast(0))
      .field("segments", &MeshRenderer::segments)
      .field("height", &MeshRenderer::height, FieldRange::positive())
      .field("materials", &MeshRenderer::materials)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows)
      .field("isStatic", &MeshRenderer::isStatic);
  // The angle and the clip planes carry no range here because RenderSystem::addCamera limits them
  // when it builds the frame, for instance a fieldOfView of 200 to 179. Depth matters when several
  // cameras compete in pickCamera.
  r.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize, FieldRange::positive())
      .field("backgroundColor", &Camera::backgroundColor)
      .field("postProcessing", &Camera::postProcessing)
      .field("depth", &Camera::depth);
  // There is no direction field: addLight takes it from the forward axis of the object's
  // transform, so a scene aims the light by rotating its object.
  r.add<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength)
      .field("shadowDistance", &Light::shadowDistance)
      .field("ambientSky", &Light::ambientSky)
      .field("ambientGround", &Light::ambientGround)
      .field("ambientIntensity", &Light::ambientIntensity);
  // The shape range ends at 2 because there are three kinds, which addParticles tells apart as
  // Disc, Sparkle and, for the rest, Square. A fourth kind needs both a higher bound here and a
  // branch there.
  r.add<ParticleEmitter>("ParticleEmitter")
      .field("count", &ParticleEmitter::count)
      .field("lifetime", &ParticleEmitter::lifetime)
      .field("lifetimeVariation", &ParticleEmitter::lifetimeVariation)
      .field("speed", &ParticleEmitter::speed)
      .field("speedVariation", &ParticleEmitter::speedVariation)
      .field("spread", &ParticleEmitter::spread)
      .field("gravity", &ParticleEmitter::gravity)
      .field("drag", &ParticleEmitter::drag)
      .field("size", &ParticleEmitter::size, FieldRange::positive())
      .field("sizeVariation", &ParticleEmitter::sizeVariation)
      .field("spin", &ParticleEmitter::spin)
      .field("colors", &ParticleEmitter::colors)
      .field("shape", &ParticleEmitter::shape, FieldRange::between(0, 2))
      .field("additive", &ParticleEmitter::additive)
      .field("emissionRate", &ParticleEmitter::emissionRate)
      .field("shapeRadius", &ParticleEmitter::shapeRadius, FieldRange::atLeast(0))
      .field("playOnAwake", &ParticleEmitter::playOnAwake)
      .field("seed", &ParticleEmitter::seed)
      .method("Play", &ParticleEmitter::Play)
      .method("Stop", &ParticleEmitter::Stop);
  r.add<FpsCounter>("FpsCounter").field("label", &FpsCounter::label).field("pollingTime", &FpsCounter::pollingTime);
  // The fieldOfView here is separate from the one on Camera. It reaches the picture by way of an
  // enabled CameraRig, whose value addCamera prefers to the camera's own.
  r.add<OrbitCamera>("OrbitCamera")
      .field("priority", &OrbitCamera::priority)
      .field("follow", &OrbitCamera::follow)
      .field("lookAt", &OrbitCamera::lookAt)
      .field("xAxisValue", &OrbitCamera::xAxisValue)
      .field("yAxisValue", &OrbitCamera::yAxisValue)
      .field("xAxisInput", &OrbitCamera::xAxisInput)
      .field("yAxisInput", &OrbitCamera::yAxisInput)
      .field("xAxisSpeed", &OrbitCamera::xAxisSpeed)
      .field("yAxisSpeed", &OrbitCamera::yAxisSpeed)
      .field("xAxisInvert", &OrbitCamera::xAxisInvert)
      .field("yAxisInvert", &OrbitCamera::yAxisInvert)
      .field("inputPerSecond", &OrbitCamera::inputPerSecond)
      .field("bottomRing", &OrbitCamera::bottomRing)
      .field("middleRing", &OrbitCamera::middleRing)
      .field("topRing", &OrbitCamera::topRing)
      .field("followHeading", &OrbitCamera::followHeading)
      .field("lookAtOffset", &OrbitCamera::lookAtOffset)
      .field("fieldOfView", &OrbitCamera::fieldOfView)
      .field("damping", &OrbitCamera::damping);
  // The rig's fieldOfView, which addCamera reads, is left out of this list because it is a blended
  // result and not a setting.
  r.add<CameraRig>("CameraRig")
      .field("blendTime", &CameraRig::blendTime)
      .field("ignoreTimeScale", &CameraRig::ignoreTimeScale)
      .field("overrideCamera", &CameraRig::overrideCamera);
  // Besides its settings this type registers four methods, so playback can be controlled by name
  // as well as started through playOnAwake.
  r.add<PlayableDirector>("PlayableDirector")
      .field("timeline", &PlayableDirector::timeline)
      .field("bindings", &PlayableDirector::bindings)
      .field("playOnAwake", &PlayableDirector::playOnAwake)
      .field("unscaledTime", &PlayableDirector::unscaledTime)
      .field("finished", &PlayableDirector::finished)
      .method("Play", &PlayableDirector::Play)
      .method("Stop", &PlayableDirector::Stop)
      .method("Pause", &PlayableDirector::Pause)
      .method("Resume", &PlayableDirector::Resume);
}

}  // namespace cr
