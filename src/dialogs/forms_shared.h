#pragma once
// What every window of the program shares, whichever subsystem shows it.
#include "platform/forms.h"
#include "platform/screen.h"

namespace hidaway {

namespace texts {
inline constexpr const char* kAppTitle = "Hidaway";
}  // namespace texts

// Centres a form on the screen, keeping its size.
void CenterForm(Form& form, const Screen& screen);

}  // namespace hidaway
