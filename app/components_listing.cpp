/*
 * Prints the registry as plain text: a line for each type, with its source in brackets where one
 * is recorded, then its fields, then its operations with their argument kinds.
 */
#include "app/components_listing.h"

#include <ostream>

#include "platform/engine/registry.h"

namespace sp {

void listComponents(std::ostream& out) {
  for (const auto& [name, type] : Registry::instance().all()) {
    out << name;
    if (!type.sourceFile.empty()) out << " (" << type.sourceFile << ")";
    out << "\n";
    for (const auto& field : type.fields)
      out << "  field " << field.name << " " << field.kind << "\n";
    for (const auto& op : type.ops) {
      out << "  op " << op.name;
      for (ArgKind kind : op.args) out << " " << argKindName(kind);
      out << "\n";
    }
  }
  out.flush();
}

}  // namespace sp
