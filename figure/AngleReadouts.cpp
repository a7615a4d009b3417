#include "AngleReadouts.h"

#include "Readouts.h"

#include <QString>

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
    if (openSteps_ > 0)
        held_ = central;
    else
        write(central);
}

void AngleReadouts::writeHeld()
{
    if (!held_)
        return;
    const int central = *held_;
    held_.reset();
    write(central);
}

void AngleReadouts::write(int central)
{
    // A drag step mostly writes what the read-outs already show.
    if (written_ == central)
        return;
    written_ = central;
    c_.window.setLabel5(0, QString::number(central));
    // The inscribed value is half of what the central read-out shows, which is the
    // whole number just written.
    const double shown = central;
    c_.window.setLabel5(1, QString::fromStdString(readoutText(shown / 2)));
}
