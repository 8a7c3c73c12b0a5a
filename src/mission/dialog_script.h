#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;
class GamePlayManager;
class Text;

// The objective box: states the mission's objective and, when dismissed, hands control back.
class DialogScript : public Component {
 public:
  Handle<Text> dialogText;
  Handle<GamePlayManager> gpm;

  // The objective a mission opens with; empty for a number outside 1 to 12.
  static const char* objectiveOf(int mission);

  // Shows the box with `text` (kept when the box is shown again later).
  void show(const std::string& text);
  void hideObjBox();

  void onStart() override;
  static void describe(TypeBuilder<DialogScript>& t);

 private:
  bool textWritten_ = false;
};

}  // namespace sp
