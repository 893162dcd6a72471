#pragma once
// A phone's case: once before the first frame, the fourth material slot (index 3) of the renderer
// set in the scene gets an entry of `_phoneMaterials` picked at random; the other slots keep theirs.
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class Material;
class MeshRenderer;

class PhoneChangeMaterial : public Component {
 public:
  static constexpr std::size_t kCaseSlot = 3;

  MeshRenderer* _meshRendere = nullptr;    // set in the scene; needs at least four slots
  std::vector<Material*> _phoneMaterials;  // the cases to pick from; must not be empty

  void start() override;
};

}  // namespace cr
