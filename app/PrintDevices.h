#pragma once

#include <memory>

class QWidget;
class TextInput;
class WindowPrinter;

// Where printing asks for the name and sends the page. Left empty, the window uses the
// platform's own; tests put scripted ones here.
struct PrintDevices {
    std::unique_ptr<TextInput> input;
    std::unique_ptr<WindowPrinter> printer;
};

// The platform's own, for the window: on the desktop the dialog on the screen and the
// system's printer, in the browser a field of the page and a PDF handed to the browser.
PrintDevices platformPrintDevices(QWidget* window);
