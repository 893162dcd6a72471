#pragma once
// What the lamp controllers share: the lamp list (own transform, then every active descendant in
// hierarchy order) and showing or hiding every lamp after the first.
#include <vector>

namespace cr {

class GameObject;
class Transform;

std::vector<Transform*> collectLamps(GameObject& owner);
void switchLamps(const std::vector<Transform*>& lamps, bool lit);

}  // namespace cr
