#pragma once

class Form1;

// The window's controls as the page's own elements, for a screen reader in the browser:
// each with its role, its desktop name and its state, in the desktop's Tab order, kept up
// to date as the window changes. The page's elements take the keyboard focus and pass
// their keys and presses back to the window.
void mirrorControlsOnPage(Form1& window);
