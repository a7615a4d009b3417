#pragma once

#include <QString>

class QAbstractButton;
class QLabel;

// Window-system operations on controls that the figure logic uses besides Qt's own.

// Makes a push button's caption bold or plain.
void setCaptionBold(QAbstractButton* button, bool bold);
bool captionBold(const QAbstractButton* button);

// Sets a window label's caption as plain text. A label marked to size itself to its
// text is resized; a right-aligned one keeps its right edge, so read-outs stay beside
// their degree signs.
void setCaption(QLabel* label, const QString& caption);

// Marks a label as sizing itself to its caption, and sizes it now.
void setAutoSize(QLabel* label);
