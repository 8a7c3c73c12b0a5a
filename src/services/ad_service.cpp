/*
 * Keeps one process-wide lookup in a function-local static, so setters running during static
 * initialisation find it already constructed.
 */
#include "services/ad_service.h"

namespace sp {
namespace {

std::function<AdService*()>& lookup() {
  static std::function<AdService*()> fn;
  return fn;
}

}  // namespace

void setAdServiceLookup(std::function<AdService*()> fn) {
  lookup() = std::move(fn);
}

AdService* findAdService() {
  return lookup() ? lookup()() : nullptr;
}

}  // namespace sp
