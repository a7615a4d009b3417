#pragma once

// Ends the program at once. On the desktop its window closes; in the browser, where a
// page cannot close a tab that it did not open, the page says that the session is over.
void endProgram();
