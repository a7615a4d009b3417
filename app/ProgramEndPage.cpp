/*
 * Tells the page's script first, then asks the event loop to stop.
 */
#include "ProgramEnd.h"

#include <QCoreApplication>

#include <emscripten.h>

namespace
{

EM_JS(void, pageEnded, (), { Module.inscribedPage.ended(); });

} // namespace

void endProgram()
{
    pageEnded();
    QCoreApplication::exit(0);
}
