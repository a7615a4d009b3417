#pragma once

// Starts the window, reads the resident size, drags P, A, B and the radius handle for the
// given number of seconds with a frame after every step, and prints the resident size at
// the start, while dragging and at the end. Returns the process's exit code.
int runDragMemory(double seconds);
