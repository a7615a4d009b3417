/*
 * Brings labels, canvas objects and canvas paint into line with the check boxes. The read-out and
 * auxiliary-line handlers read the tick from the box itself, so they must run after it has
 * changed.
 */
#include "DisplayToggles.h"

#include "AngleMarks.h"
#include "Raster.h"

#include <QCheckBox>
#include <QLabel>

void DisplayToggles::readoutToggled(int index)
{
    // Must be 0 or 1, as the arrays hold two entries.
    const auto i = static_cast<size_t>(index);
    if (c_.Check2[i]->isChecked()) {
        c_.Label5[i]->setVisible(true);
        c_.Label6[i]->setVisible(true);
        // Painted over the canvas as it stands: no clear first.
        c_.marks.drawAngleMarks();
    } else {
        c_.Label5[i]->setVisible(false);
        c_.Label6[i]->setVisible(false);
    }
}

void DisplayToggles::auxiliaryLineToggled()
{
    const bool shown = c_.Check4->isChecked();
    c_.objects.Line1[2]->setVisible(shown);
    c_.objects.Label2[4]->setVisible(shown);
}

void DisplayToggles::arcBandToggled()
{
    c_.raster.clear();
    c_.marks.drawAngleMarks();
}
