#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/sdk/ad_record.h"

namespace sp {

// Metadata handed to the secondary ad network: a category name with boolean key values.
struct SecondaryAdMetaData {
  std::string category;
  std::map<std::string, bool, std::less<>> values;

  explicit SecondaryAdMetaData(std::string categoryName) : category(std::move(categoryName)) {}
  void set(const std::string& key, bool value) { values[key] = value; }
};

enum class SecondaryShowCompletionState { Completed, Skipped };
const char* toText(SecondaryShowCompletionState state);

// The three listener roles of the network; each callback arrives on the main thread at a frame
// boundary, never inside the call that asked for it.
class SecondaryInitializationListener {
 public:
  virtual ~SecondaryInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(const std::string& error, const std::string& message) = 0;
};

class SecondaryLoadListener {
 public:
  virtual ~SecondaryLoadListener() = default;
  virtual void OnSecondaryAdLoaded(const std::string& placement) = 0;
  virtual void OnSecondaryAdFailedToLoad(const std::string& placement, const std::string& error,
                                         const std::string& message) = 0;
};

class SecondaryShowListener {
 public:
  virtual ~SecondaryShowListener() = default;
  virtual void OnSecondaryShowFailure(const std::string& placement, const std::string& error,
                                      const std::string& message) = 0;
  virtual void OnSecondaryShowStart(const std::string& placement) = 0;
  virtual void OnSecondaryShowClick(const std::string& placement) = 0;
  virtual void OnSecondaryShowComplete(const std::string& placement,
                                       SecondaryShowCompletionState state) = 0;
};

// The simulated secondary ad network, reached through engine.system<SecondaryAdNetwork>():
// initialisation with a game identifier and test flag, consent metadata, and load and show of
// named placements. A placement is rewarded when its name contains "rewarded" (any case) and an
// interstitial otherwise. Listeners are held weakly: one that is gone is skipped. Every request,
// show, close, reward and metadata record is kept for tests and scripts.
class SecondaryAdNetwork : public EngineSystem {
 public:
  explicit SecondaryAdNetwork(Engine& engine) : engine_(engine) {}

  void Initialize(const std::string& gameId, bool testMode,
                  const std::weak_ptr<SecondaryInitializationListener>& listener);
  bool IsInitialized() const { return initialized_; }
  void Load(const std::string& placement, const std::weak_ptr<SecondaryLoadListener>& listener);
  void Show(const std::string& placement, const std::weak_ptr<SecondaryShowListener>& listener);
  void setMetaData(const SecondaryAdMetaData& metaData);

  // ---- what was asked and what the player saw
  const std::vector<SecondaryAdMetaData>& metaDataSent() const { return metaData_; }
  // The latest value sent under category and key, if any.
  std::optional<bool> metaDataValue(std::string_view category, std::string_view key) const;
  const AdRecord& record() const { return record_; }
  int initializeCalls() const { return initializeCalls_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  bool loaded(const std::string& placement) const;
  static AdFormat formatOf(std::string_view placement);
  // The player closes the video showing now before its end: it completes as skipped, with no
  // reward. False when none is showing.
  bool closeShowingAd();

 private:
  struct Placement {
    bool loaded = false;
  };
  void add(AdFormat format, AdStep step, const std::string& placement);
  void finishShow(bool skipped);
  void post(double seconds, std::function<void()> action);

  Engine& engine_;
  std::vector<SecondaryAdMetaData> metaData_;
  AdRecord record_;
  std::map<std::string, Placement, std::less<>> placements_;
  int initializeCalls_ = 0;
  std::string gameId_;
  bool testMode_ = false;
  bool initialized_ = false;
  bool showing_ = false;
  int showSerial_ = 0;
  std::string showingPlacement_;
  std::weak_ptr<SecondaryShowListener> showingListener_;
};

}  // namespace sp
