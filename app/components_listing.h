#pragma once

#include <iosfwd>

namespace sp {

// `saddle-patrol components`: every registered component type and static class, each with one
// indented line per field ("  field NAME KIND") and per named operation ("  op NAME [ARGKIND]").
void listComponents(std::ostream& out);

}  // namespace sp
