#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;
class AudioSource;
class Text;

// A two-car chooser: the large and the small car with their names.
class VehicleSelection : public Component {
 public:
  Handle<AudioSource> btnSound;
  Handle<GameObject> smallCar;
  Handle<GameObject> largeCar;
  Handle<Text> carName;
  int currentCar = 1;

  void nextCar();
  void prevCar();
  void toLevelSelection();
  void toMainMenu();

  void onStart() override;
  void onUpdate() override;
  static void describe(TypeBuilder<VehicleSelection>& t);

 private:
  ProblemLog problems_;
};

// Shows the large car for the first mount and the small car for any other.
class SelectVehicle : public Component {
 public:
  Handle<GameObject> largeCar;
  Handle<GameObject> smallCar;

  void onStart() override;
  static void describe(TypeBuilder<SelectVehicle>& t);
};

}  // namespace sp
