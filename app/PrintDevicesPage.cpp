/*
 * Neither device is given the window, so the argument has no effect here.
 */
#include "PrintDevices.h"

#include "PagePdfPrinter.h"
#include "PageTextInput.h"

PrintDevices platformPrintDevices(QWidget*)
{
    return {std::make_unique<PageTextInput>(), std::make_unique<PagePdfPrinter>()};
}
