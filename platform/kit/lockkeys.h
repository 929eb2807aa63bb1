#pragma once
// The state of the Caps Lock key as the window system holds it. Qt has no
// portable query: on X11 the server is asked (its Lock modifier, which the
// key locks); elsewhere (the offscreen platform of the tests, Wayland) there
// is no answer, and a caller shows the key as off rather than guess it from
// the letters typed.
//
//   panelCaps->setEnabled(inv::capsLockOn().value_or(false));

#include <optional>

namespace inv {

std::optional<bool> capsLockOn();

}  // namespace inv
