#include "app/hidaway.h"

namespace hidaway {

// Placeholder until the settings store lands: nothing is stored yet.
void Hidaway::LoadRegEdit() {}
void Hidaway::SaveRegEdit() {}

}  // namespace hidaway
