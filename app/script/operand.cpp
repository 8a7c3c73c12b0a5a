/*
 * Works in two stages: parsing stores just the name of an object operand, and resolving looks that
 * name up on each call, so one parsed operand can give different objects over time.
 */
#include "app/script/operand.h"

#include "app/script/parser.h"
#include "app/script/paths.h"
#include "platform/engine/game_object.h"

namespace sp::script {

std::string parseOperand(const std::vector<std::string>& words, std::size_t& pos, Operand& out) {
  out = Operand{};
  if (pos >= words.size()) return "a value is missing";
  const std::string& word = words[pos++];
  // The reset Operand already stands for none. Quotes are still in the word here, so "none" in
  // quotes is read as text.
  if (word == "none") return {};
  if (word != "object") return parseValue(word, out.value);
  if (pos >= words.size()) return "object needs a name: object \"NAME\"";
  std::string name;
  if (auto error = unquote(words[pos++], name); !error.empty()) return error;
  if (name.empty()) return "object needs a name: object \"NAME\"";
  out.objectName = std::move(name);
  return {};
}

std::string resolveOperand(Engine& engine, const Operand& operand, Value& out) {
  if (!operand.objectName) {
    out = operand.value;
    return {};
  }
  GameObject* object = nullptr;
  if (auto error = findNamedObject(engine, *operand.objectName, object); !error.empty())
    return error;
  out = Value(Handle<GameObject>(object));
  return {};
}

}  // namespace sp::script
