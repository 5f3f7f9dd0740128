#pragma once
#include <cstdint>

namespace hidaway {

// Handles as the 32-bit program sees them. The core never dereferences them; it only passes
// them back to the port that produced them.
using WindowHandle = std::uint32_t;
using IconHandle = std::uint32_t;

}  // namespace hidaway
