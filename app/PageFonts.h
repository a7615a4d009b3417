#pragma once

#include <functional>

// The window's faces in the browser, which has none of its own that the window names.
// The page puts the faces the first screen needs under /fonts before the program
// starts: cut to the characters the window shows, so that the first figure comes soon.
void installPageFonts();

// A name may hold any character of the desktop's faces, which the cut faces lack: the
// page fetches the whole Gothic face once the figure is up and hands it over
// (pageAddWholeFace); it answers a name only once the face is in place, or once it has
// said that the face could not be had. ready runs when the face is in place.
void needWholeGothic(std::function<void()> ready);
