// The look that lets every control of the window keep its rectangle.
#pragma once

namespace app {

// Installs, once per screen, the style that trims the theme's minimum sizes and paddings.
void InstallWindowStyle();

}  // namespace app
