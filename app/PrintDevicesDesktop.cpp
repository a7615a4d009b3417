/*
 * Hands back a name dialog and a printer whose own dialogs both open over window.
 */
#include "PrintDevices.h"

#include "TextInput.h"
#include "WindowPrinter.h"

PrintDevices platformPrintDevices(QWidget* window)
{
    return {std::make_unique<DialogTextInput>(window),
            std::make_unique<QtWindowPrinter>(QtWindowPrinter::systemPrinter(window))};
}
