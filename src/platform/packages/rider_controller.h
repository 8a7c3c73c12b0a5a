#pragma once

#include <vector>

#include "platform/engine/binding.h"
#include "platform/engine/component.h"
#include "platform/packages/hit_receiver.h"

namespace sp {

template <class T>
class TypeBuilder;
class Horse;

// The rider's controller: health, death and mounting the horse. Its object is the player (tag
// "Player"), on foot or in the saddle; its animator's bool "Mount" is true while mounted.
class RiderController : public Component, public HitReceiver {
 public:
  int maxHealth = 100;
  // Enemy guns lower it directly; the rider dies once when it reaches 0 (checked every frame).
  int currentHealth = 100;
  Handle<Horse> horse;
  float mountDistance = 3.0f;  // the horse must be this close to be mounted
  std::vector<OpBinding> onDeath;
  // Run after every mount and dismount, once "Mount" holds the new state.
  std::vector<OpBinding> onMountChanged;
  // Damage records of the hits the rider takes through receiveDamage.
  std::vector<DamageBinding> onReceiveDamage;

  bool isDead() const { return dead_; }
  bool mounted() const { return mounted_; }
  Horse* mountedHorse() const;

  // Takes the saddle of `horse` (when alive and near enough); false when it could not.
  bool mount();
  bool dismount();
  void toggleMount();

  // A hit with a record: lowers the health and raises onReceiveDamage.
  void receiveDamage(const DamageRecord& record);
  void onHit(int damage) override;

  void onStart() override;
  void onUpdate() override;
  static void describe(TypeBuilder<RiderController>& t);

 private:
  void checkDeath();
  void setMountFlag(bool mounted);

  bool dead_ = false;
  bool mounted_ = false;
  bool bodyWasEnabled_ = true;
  Handle<GameObject> formerParent_;
};

}  // namespace sp
