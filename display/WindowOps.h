#pragma once

#include <QString>

class QAbstractButton;
class QLabel;

// Window-system operations on controls that the figure logic uses besides Qt's own.

// Makes a push button's caption bold or plain. A checkable button is checked while its
// caption is bold, so assistive technology reads the on/off state the caption shows.
void setCaptionBold(QAbstractButton* button, bool bold);
bool captionBold(const QAbstractButton* button);

// Sets a window label's caption as plain text. A label marked to size itself to its
// text is resized; a right-aligned one keeps its right edge, so read-outs stay beside
// their degree signs.
// Also renames a label given a spoken form (setSpokenCaption), which announces the change.
void setCaption(QLabel* label, const QString& caption);

// Gives a label the name assistive technology reads for it: format with %1 standing for
// the caption, now and after every setCaption, so a read-out says what it measures.
void setSpokenCaption(QLabel* label, const QString& format);

// Marks a label as sizing itself to its caption, and sizes it now.
void setAutoSize(QLabel* label);

// Keeps a right-aligned label that sizes itself from growing leftwards past x = leftmost, in
// its parent's coordinates: a caption too wide for that room is set in a condensed form of
// the label's font, just narrow enough, and a caption that fits keeps the font as it is.
void limitGrowthLeftwards(QLabel* label, int leftmost);
