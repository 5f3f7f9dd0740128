#pragma once
// Resource identifiers shared by hidaway.rc and the code.
#define IDI_NOTGOT 101  // the program icon, shown while nothing is hidden
#define IDI_GOT 102     // shown while windows are hidden
