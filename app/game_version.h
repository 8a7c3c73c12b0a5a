#pragma once

namespace sp {

#ifndef SP_GAME_VERSION
#define SP_GAME_VERSION "unknown"
#endif
// The version of the build, as `--version` and the campaign's report give it.
inline constexpr const char* kGameVersion = SP_GAME_VERSION;

}  // namespace sp
