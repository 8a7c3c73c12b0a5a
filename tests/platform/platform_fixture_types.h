/*
 * Supplies the recording components that the platform tests put into their scenes. Probe overrides
 * the lifecycle moments and turns each into a journal line of object name and event, so a test can
 * compare whole sequences. Its fields and ops give scene text and bindings something to set and
 * call. EarlyProbe behaves the same but registers with another execution order.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/registration.h"

namespace sp::test {

// Writes every moment it receives into a shared journal.
class Probe : public Component {
 public:
  int counter = 0;
  float speed = 1.5f;
  std::string label;
  Handle<GameObject> target;
  Handle<Probe> buddy;
  std::vector<Handle<GameObject>> items;

  // One list for all probes, which is what makes the order between objects visible. It is never
  // emptied here, so tests clear it themselves.
  static std::vector<std::string>& journal();
  void note(const std::string& what) { journal().push_back(gameObject().name() + " " + what); }

  void onCreated() override { note("created"); }
  void onEnabled() override { note("enabled"); }
  void onStart() override { note("start"); }
  void onUpdate() override { note("update"); }
  void onDisabled() override { note("disabled"); }
  void onDestroyed() override { note("destroyed"); }
  void onApplicationQuit() override { note("quit"); }

  void ping() { note("ping"); }
  // Writes no journal line, so tests that count calls read the counter.
  void add(int amount) { counter += amount; }
  // One argument of each kind, noted in the order received.
  void record(const std::string& text, int number, float amount, bool flag);
  Routine waitThenNote(double seconds);
  Routine waitRealThenNote(double seconds);
  Routine everyFrame();
  Routine loadThenNote(std::string scene);

  // A template because each type brings its own TypeBuilder. EarlyProbe can thus register the same
  // fields and ops; a new one added here reaches both types.
  template <class T>
  static void describeProbe(TypeBuilder<T>& t) {
    t.field("counter", &Probe::counter);
    t.field("speed", &Probe::speed);
    t.field("label", &Probe::label);
    t.field("target", &Probe::target);
    t.field("buddy", &Probe::buddy);
    t.field("items", &Probe::items);
    t.op("ping", &Probe::ping);
    t.op("add", &Probe::add);
    t.op("record", &Probe::record);
  }
  static void describe(TypeBuilder<Probe>& t) { describeProbe(t); }
};

class EarlyProbe : public Probe {
 public:
  static void describe(TypeBuilder<EarlyProbe>& t) {
    describeProbe(t);
    // Lower numbers go first, so its start and update come before those of a plain Probe.
    t.order(-10);
  }
};

}  // namespace sp::test
