#include "PdfFileName.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString pdfFileName(const QDateTime& when)
{
    // Sorts by time in a folder listing, and uses no character Windows forbids.
    return QStringLiteral("円周角の定理_") + when.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) +
           QStringLiteral(".pdf");
}

QString pdfFolder(const QString& documents, const QString& home)
{
    // A save dialog opened in a folder that does not exist shows some other one.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : home;
}

QString suggestedPdfPath()
{
    const QString folder = pdfFolder(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath());
    return QDir(folder).filePath(pdfFileName(QDateTime::currentDateTime()));
}
