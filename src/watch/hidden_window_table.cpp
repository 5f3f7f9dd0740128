#include "app/hidaway.h"

namespace hidaway {

// Placeholder until the watch lands: nothing is ever hidden yet.
void Hidaway::RestoreAll() {}
void Hidaway::RemoveAllSlotIcons() {}
void Hidaway::ShowAllSlotIconsAgain() {}

}  // namespace hidaway
