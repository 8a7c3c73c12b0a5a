/*
 * Writes one info line whenever its enabled or disabled callback runs, and registers its type
 * without fields or operations.
 */
#include "state/my_test.h"

#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp {

void MyTest::onEnabled() {
  logInfo("Screen Enabled");
}

void MyTest::onDisabled() {
  logInfo("Screen Disabled");
}

void MyTest::describe(TypeBuilder<MyTest>& /*t*/) {}

namespace {
const AutoRegister<MyTest> myTestType("MyTest");
}

}  // namespace sp
