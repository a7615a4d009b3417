/*
 * Asks the running event loop to return 0; with no loop running, nothing happens.
 */
#include "ProgramEnd.h"

#include <QCoreApplication>

void endProgram()
{
    QCoreApplication::exit(0);
}
