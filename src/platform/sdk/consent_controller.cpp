/*
 * Keeps the player's ad consent status and stores it as a small JSON file in the data folder.
 * onCreated() restores a stored status, GatherConsent() settles and saves a new one, and
 * CanRequestAds() answers from the status in memory. Both forms decide their error at the call and
 * report it later through SdkMainThread.
 */
#include "platform/sdk/consent_controller.h"

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/sdk/ad_simulation.h"
#include "platform/sdk/sdk_main_thread.h"
#include "platform/store/data_files.h"

namespace sp {
namespace {

// Indexed by the enum's value, so the order must match ConsentStatus: "OBTAINED" is at 3, as is
// Obtained. A new status also needs the bound in statusFromText() raised.
constexpr const char* kStatusNames[] = {"UNKNOWN", "REQUIRED", "NOT_REQUIRED", "OBTAINED"};

std::optional<ConsentStatus> statusFromText(const std::string& text) {
  for (int i = 0; i < 4; ++i)
    if (text == kStatusNames[i]) return static_cast<ConsentStatus>(i);
  return std::nullopt;
}

}  // namespace

const char* toText(ConsentStatus status) {
  return kStatusNames[static_cast<int>(status)];
}

bool ConsentController::CanRequestAds() const {
  return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

std::filesystem::path ConsentController::consentFile() const {
  return engine().dataDir() / kConsentFile;
}

void ConsentController::onCreated() {
  std::string problem;
  const auto text = readDataFile(consentFile(), problem);
  // A missing text without a problem is treated as a normal first run and stays silent; either way
  // the status remains Unknown.
  if (!text) {
    if (!problem.empty()) logError("Consent: {}; consent will be gathered again", problem);
    return;  // nothing settled yet
  }
  const auto stored = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (stored.is_object()) {
    if (const auto status = statusFromText(stored.value("status", std::string()))) {
      status_ = *status;
      return;
    }
  }
  logError("Consent: {} is unreadable; consent will be gathered again", consentFile().string());
}

void ConsentController::remember(ConsentStatus status) {
  // Set before the file is written, so the answer holds for this run even if saving fails.
  status_ = status;
  const auto file = consentFile();
  std::string problem;
  const std::string text = nlohmann::json{{"status", toText(status)}}.dump() + "\n";
  if (!makePrivateFolders(file.parent_path(), problem) ||
      !writeDataFile(file, text, /*append=*/false, problem))
    logError("Consent: the answer could not be remembered: {}", problem);
}

void ConsentController::GatherConsent(Completion done) {
  ++gatherRequests_;
  const AdSimulation& sim = adSimulation(engine());
  std::optional<std::string> error;
  if (sim.consentError)
    error = "Consent information could not be refreshed.";
  else if (!engine().app().internetReachable())
    error = "Consent information could not be refreshed: the device is offline.";
  // The controller may be gone before the delay has passed, so the action holds a handle instead
  // of this. The completion still runs then, but nothing is remembered.
  const Handle<ConsentController> self(this);
  engine().system<SdkMainThread>().post(sim.latency, [self, error, done = std::move(done)] {
    if (ConsentController* controller = self.get(); controller && !error)
      if (controller->status_ != ConsentStatus::NotRequired)
        controller->remember(ConsentStatus::Obtained);
    if (done) done(error);
  });
}

// Captures no controller because the form changes no status; only the completion is called.
void ConsentController::ShowPrivacyOptionsForm(Completion done) {
  const AdSimulation& sim = adSimulation(engine());
  std::optional<std::string> error;
  if (!engine().app().internetReachable()) error = "The privacy options form needs a connection.";
  engine().system<SdkMainThread>().post(sim.latency, [error, done = std::move(done)] {
    if (done) done(error);
  });
}

void ConsentController::describe(TypeBuilder<ConsentController>& /*t*/) {}

namespace {
const AutoRegister<ConsentController> consentControllerType("ConsentController");
}

}  // namespace sp
