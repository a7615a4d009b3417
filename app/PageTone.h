#pragma once

class Form1;

// The figure heard in the browser: after each step of a drag, from the pointer or the keys,
// the page is told the inscribed angle as the read-out has it, and whether the drag goes
// on; the page's tone, when the learner has switched it on, follows it.
void soundFigureOnPage(Form1& window);
