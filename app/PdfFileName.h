#pragma once

#include <QString>

class QDateTime;

// Where a page saved as a PDF file is offered. The name holds the moment to the second, so
// that the next learner's page never silently replaces the last one's, and never holds
// what the learner typed: a name becomes no part of a path.
QString pdfFileName(const QDateTime& when);
// The user's documents folder where it exists, else the home folder.
QString pdfFolder(const QString& documents, const QString& home);
// Both, for this moment, in the folders the system names.
QString suggestedPdfPath();
