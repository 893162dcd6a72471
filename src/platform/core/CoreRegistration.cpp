// Registration of the engine's own scene components (layout, widgets, animation).
#include "platform/audio/Audio.h"
#include "platform/core/Animation.h"
#include "platform/core/Registry.h"
#include "platform/render/CameraRig.h"
#include "platform/render/FpsCounter.h"
#include "platform/render/Render.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

template <class T>
static void selectableFields(TypeBuilder<T>& b) {
  b.template baseField<Selectable>("interactable", &Selectable::interactable)
      .template baseField<Selectable>("targetGraphic", &Selectable::targetGraphic)
      .template baseField<Selectable>("colors", &Selectable::colors);
}

void registerPlatformComponents(ComponentRegistry& r) {
  r.add<Animator>("Animator").field("controller", &Animator::controller).field("speed", &Animator::speed);
  r.add<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder);
  r.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
  r.add<Image>("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("raycastTarget", &Image::raycastTarget)
      .field("fillMethod", &Image::fillMethod)
      .field("fillAmount", &Image::fillAmount)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise);
  r.add<Text>("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("raycastTarget", &Text::raycastTarget);
  {
    auto b = r.add<Button>("Button");
    selectableFields(b);
    b.field("onClick", &Button::onClick).method("press", &Button::press);
  }
  {
    auto b = r.add<Toggle>("Toggle");
    selectableFields(b);
    b.field("isOn", &Toggle::isOn)
        .field("group", &Toggle::group)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged);
  }
  r.add<ToggleGroup>("ToggleGroup").field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  {
    auto b = r.add<Slider>("Slider");
    selectableFields(b);
    b.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value)
        .field("onValueChanged", &Slider::onValueChanged);
  }
  {
    auto b = r.add<Scrollbar>("Scrollbar");
    selectableFields(b);
    b.field("value", &Scrollbar::value)
        .field("size", &Scrollbar::size)
        .field("vertical", &Scrollbar::vertical)
        .field("onValueChanged", &Scrollbar::onValueChanged);
  }
  {
    auto b = r.add<Dropdown>("Dropdown");
    selectableFields(b);
    b.field("options", &Dropdown::options).field("value", &Dropdown::value).field("onValueChanged", &Dropdown::onValueChanged);
  }
  r.add<ScrollRect>("ScrollRect")
      .field("content", &ScrollRect::content)
      .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
      .field("vertical", &ScrollRect::vertical)
      .field("horizontal", &ScrollRect::horizontal);
  registerAudioComponents(r);
  registerCameraComponents(r);
  // Rendering: renderers, cameras, the sun, particles and the frame-rate label.
  r.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("size", &MeshRenderer::size)
      .field("center", &MeshRenderer::center)
      .field("meshRotation", &MeshRenderer::meshRotation)
      .field("radius", &MeshRenderer::radius)
      .field("segments", &MeshRenderer::segments)
      .field("height", &MeshRenderer::height)
      .field("materials", &MeshRenderer::materials)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows)
      .field("isStatic", &MeshRenderer::isStatic);
  r.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("postProcessing", &Camera::postProcessing)
      .field("depth", &Camera::depth);
  r.add<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength)
      .field("shadowDistance", &Light::shadowDistance)
      .field("ambientSky", &Light::ambientSky)
      .field("ambientGround", &Light::ambientGround)
      .field("ambientIntensity", &Light::ambientIntensity);
  r.add<ParticleEmitter>("ParticleEmitter")
      .field("count", &ParticleEmitter::count)
      .field("lifetime", &ParticleEmitter::lifetime)
      .field("lifetimeVariation", &ParticleEmitter::lifetimeVariation)
      .field("speed", &ParticleEmitter::speed)
      .field("speedVariation", &ParticleEmitter::speedVariation)
      .field("spread", &ParticleEmitter::spread)
      .field("gravity", &ParticleEmitter::gravity)
      .field("drag", &ParticleEmitter::drag)
      .field("size", &ParticleEmitter::size)
      .field("sizeVariation", &ParticleEmitter::sizeVariation)
      .field("spin", &ParticleEmitter::spin)
      .field("colors", &ParticleEmitter::colors)
      .field("shape", &ParticleEmitter::shape)
      .field("additive", &ParticleEmitter::additive)
      .field("emissionRate", &ParticleEmitter::emissionRate)
      .field("shapeRadius", &ParticleEmitter::shapeRadius)
      .field("playOnAwake", &ParticleEmitter::playOnAwake)
      .field("seed", &ParticleEmitter::seed)
      .method("Play", &ParticleEmitter::Play)
      .method("Stop", &ParticleEmitter::Stop);
  r.add<EventTrigger>("EventTrigger")
      .field("pointerDown", &EventTrigger::pointerDown)
      .field("pointerUp", &EventTrigger::pointerUp)
      .field("pointerClick", &EventTrigger::pointerClick)
      .field("pointerEnter", &EventTrigger::pointerEnter)
      .field("pointerExit", &EventTrigger::pointerExit);
  r.add<FpsCounter>("FpsCounter").field("label", &FpsCounter::label).field("pollingTime", &FpsCounter::pollingTime);
}

}  // namespace cr
