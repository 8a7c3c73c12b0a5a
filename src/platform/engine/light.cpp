/*
 * Registers the light component under the name "Light" with its color, intensity and range as
 * named fields.
 */
#include "platform/engine/light.h"

#include "platform/engine/registration.h"

namespace sp {

void Light::describe(TypeBuilder<Light>& t) {
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range);
}

namespace {
const AutoRegister<Light> lightType("Light");
}  // namespace

}  // namespace sp
