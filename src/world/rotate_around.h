#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;

// A prop that circles about the world up axis through a pivot: the position `target` had on the
// first frame. The pivot does not follow the target afterwards.
class RotateAround : public Component {
 public:
  Handle<GameObject> target;
  float speedMod = 10.0f;

  const glm::vec3& pivot() const { return point; }

  void onStart() override;
  void onUpdate() override;
  static void describe(TypeBuilder<RotateAround>& t);

 private:
  glm::vec3 point{0.0f};
  bool hasPivot_ = false;
  ProblemLog report_;
};

}  // namespace sp
