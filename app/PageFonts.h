#pragma once

#include <functional>

// The window's faces in the browser, which has none of its own that the window names.
// The page puts the faces the first screen needs under /fonts before the program
// starts: cut to the characters the window shows, so that the first figure comes soon.
void installPageFonts();

// A name may hold any common kanji, which the cut Gothic face lacks: the whole face is
// fetched once, the first time it is needed, and replaces the cut one. ready runs when
// it is in place, or when it could not be had (the cut face then stays).
void needWholeGothic(std::function<void()> ready);
