/*
 * Registers a loading indicator's three settings by name so that they can be set from outside;
 * nothing here reads them.
 */
#include "menus/radial_loading_bar.h"

#include "platform/engine/registration.h"

namespace sp {

void RadialLoadingBar::describe(TypeBuilder<RadialLoadingBar>& t) {
  t.field("loadingBar", &RadialLoadingBar::loadingBar);
  t.field("currentAmount", &RadialLoadingBar::currentAmount);
  t.field("speed", &RadialLoadingBar::speed);
}

namespace {
const AutoRegister<RadialLoadingBar> radialLoadingBarType("RadialLoadingBar");
}  // namespace

}  // namespace sp
