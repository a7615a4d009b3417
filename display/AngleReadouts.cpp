#include "AngleReadouts.h"

#include "Readouts.h"
#include "WindowOps.h"

#include <QLabel>

void AngleReadouts::showAngles()
{
    show(counterClockwiseDegreesAB(c_.state));
}

void AngleReadouts::showAnglesReflex()
{
    show(360 - counterClockwiseDegreesAB(c_.state));
}

void AngleReadouts::show(int central)
{
    setCaption(c_.Label5[0], QString::number(central));
    // The inscribed value is half of what the central read-out shows.
    const double shown = c_.Label5[0]->text().toDouble();
    setCaption(c_.Label5[1], QString::fromStdString(readoutText(shown / 2)));
}
