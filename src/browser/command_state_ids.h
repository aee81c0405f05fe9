// The commands that the browser control's CommandStateChange names.
#pragma once

#include <cstdint>

namespace browser {

inline constexpr int32_t CSC_NAVIGATEFORWARD = 1;
inline constexpr int32_t CSC_NAVIGATEBACK = 2;

}  // namespace browser
