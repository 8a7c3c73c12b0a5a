#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;
class Light;

// Two siren halves lit in turn, 0.1 s each, for as long as the object exists.
class SirenScript : public Component {
 public:
  std::vector<Handle<GameObject>> siren;

  void first();
  void second();

  void onStart() override;
  static void describe(TypeBuilder<SirenScript>& t);

 private:
  void light(std::size_t lit, std::size_t dark);

  ProblemLog report_;
};

// A light bar: the first group of lights and the second, paired by index, switched on in turn
// for `frequency` seconds each. Each light is switched by activating its whole object.
class BackLightsEffect : public Component {
 public:
  std::vector<Handle<Light>> firstLights;
  std::vector<Handle<Light>> secondLights;
  float frequency = 0.5f;

  void showFirstLight();
  void showSecondLight();

  void onStart() override;
  static void describe(TypeBuilder<BackLightsEffect>& t);

 private:
  void show(bool firstGroup);
  void setShown(const std::vector<Handle<Light>>& group, std::size_t index, bool shown,
                const char* field);

  ProblemLog report_;
};

// A three-arrow direction sign whose lit arrow steps 0, 1, 2, 0, ... every `interval` seconds.
class DirectionArrowAnim : public Component {
 public:
  std::vector<Handle<GameObject>> Arrows;
  float interval = 0.7f;

  void one();
  void two();
  void three();

  void onStart() override;
  static void describe(TypeBuilder<DirectionArrowAnim>& t);

 private:
  void lightOnly(std::size_t lit, const char* next);

  ProblemLog report_;
};

}  // namespace sp
