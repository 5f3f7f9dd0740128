#pragma once
// Resource identifiers shared by hidaway.rc and the code.
#define IDI_NOTGOT 101  // the program icon, shown while nothing is hidden
#define IDI_GOT 102     // shown while windows are hidden
// The About box's picture and the four frames of its animation.
#define IDI_ABOUT 201
#define IDI_ABOUT_FRAME1 202
#define IDI_ABOUT_FRAME2 203
#define IDI_ABOUT_FRAME3 204
#define IDI_ABOUT_FRAME4 205
