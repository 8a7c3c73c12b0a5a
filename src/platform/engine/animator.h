#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/binding.h"
#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

enum class HumanBone { RightLowerArm, RightHand };
enum class IKGoal { RightHand };

// Animation state: named bool and trigger parameters, humanoid bones (wired as objects) and the
// right-hand inverse-kinematics goal. Nothing is drawn headless.
class Animator : public Component {
 public:
  Handle<GameObject> rightLowerArm;
  Handle<GameObject> rightHand;

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setTrigger(std::string_view name);
  int triggerCount(std::string_view name) const;
  // The bone's object, or nullptr when the rig has none.
  GameObject* boneTransform(HumanBone bone) const;

  void setIKPosition(IKGoal, const glm::vec3& position) { ikPosition_ = position; }
  void setIKPositionWeight(IKGoal, float weight) { ikWeight_ = weight; }
  glm::vec3 ikPosition(IKGoal) const { return ikPosition_; }
  float ikPositionWeight(IKGoal) const { return ikWeight_; }

  static void describe(TypeBuilder<Animator>& t);

 private:
  // A rig has a handful of parameters, set many times a second: a short list searched in place
  // keeps them in one or two cache lines.
  template <class V>
  using Parameters = std::vector<std::pair<std::string, V>>;
  template <class V>
  static V& slot(Parameters<V>& list, std::string_view name);
  template <class V>
  static const V* find(const Parameters<V>& list, std::string_view name);

  Parameters<bool> bools_;
  Parameters<int> triggers_;
  glm::vec3 ikPosition_{0.0f};
  float ikWeight_ = 0;
};

// Calls named operations at set times after its object is enabled (scene content such as
// cutscenes and animated props).
struct AnimationEvent {
  float time = 0;
  OpBinding call;
};

template <>
struct FieldTraits<AnimationEvent> {
  static constexpr const char* kind = "event";
  static Value toValue(const AnimationEvent& e);
  static std::string fromValue(const Value& v, AnimationEvent& out);
  static std::string fromJson(const nlohmann::json& j, AnimationEvent& out,
                              const RefResolver& refs);
};

class AnimationEvents : public Component {
 public:
  std::vector<AnimationEvent> events;
  bool loop = false;
  float length = 0;  // loop period; 0 uses the last event's time

  void onEnabled() override;
  void onUpdate() override;
  static void describe(TypeBuilder<AnimationEvents>& t);

 private:
  double elapsed_ = 0;
  std::size_t next_ = 0;
};

}  // namespace sp
