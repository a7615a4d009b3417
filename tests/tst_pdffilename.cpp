/*
 * Checks how a name and folder are offered for a saved PDF: formatting a moment as a file name,
 * taking that moment from the local clock, and choosing the folder. The format and folder tests
 * pass in everything they judge, so neither the real clock nor the user's own folders affect them.
 * The local time test does read the clock, and it changes the process's TZ variable while it runs.
 * Qt Test fills each test's rows from the slot with the same name plus _data.
 */
#include "PdfFileName.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

class tst_pdffilename : public QObject
{
    Q_OBJECT
private slots:
    void nameHoldsTheMoment_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("name");
        QTest::newRow("a morning lesson") << QDateTime(QDate(2026, 12, 25), QTime(9, 30, 15))
                                          << QStringLiteral("円周角の定理_2026-12-25_093015.pdf");
        // Month 1, day 5 and 7:04:09 must come out as 01, 05 and 070409, so the date and time
        // parts have a fixed width and the names sort by time as plain text.
        QTest::newRow("single digits are padded")
            << QDateTime(QDate(2027, 1, 5), QTime(7, 4, 9))
            << QStringLiteral("円周角の定理_2027-01-05_070409.pdf");
        QTest::newRow("the afternoon counts to 24")
            << QDateTime(QDate(2026, 6, 1), QTime(15, 0, 0))
            << QStringLiteral("円周角の定理_2026-06-01_150000.pdf");
        QTest::newRow("the last second of a year")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))
            << QStringLiteral("円周角の定理_2026-12-31_235959.pdf");
    }
    void nameHoldsTheMoment()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, name);
        QCOMPARE(pdfFileName(when), name);
    }

    // The name offered holds the learner's own clock, wherever the machine stands.
    void suggestedNameIsInLocalTime_data()
    {
        QTest::addColumn<QByteArray>("zone"); // TZ
        QTest::addColumn<int>("offset");      // its seconds ahead of UTC, all year round
        QTest::newRow("Japan") << QByteArray("Asia/Tokyo") << 9 * 3600;
        QTest::newRow("India, half an hour in") << QByteArray("Asia/Kolkata") << 19800;
        QTest::newRow("west of UTC") << QByteArray("Pacific/Honolulu") << -10 * 3600;
    }
    void suggestedNameIsInLocalTime()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows takes the local time from the system's zone, not from TZ");
#else
        QFETCH(QByteArray, zone);
        QFETCH(int, offset);
        const QByteArray was = qgetenv("TZ");
        const bool wasSet = qEnvironmentVariableIsSet("TZ");
        // A failed check returns from the slot early, so the zone is put back by a guard, not by
        // code at the end. qgetenv gives an empty array both for an unset and for an empty TZ,
        // hence the separate wasSet.
        const auto restore = qScopeGuard([&] {
            if (wasSet)
                qputenv("TZ", was);
            else
                qunsetenv("TZ");
            tzset();
        });
        qputenv("TZ", zone);
        // The C library keeps the zone it has already read, so a new TZ must be followed by tzset.
        tzset();
        // Proves that the zone took effect before the name is judged; otherwise an unknown zone
        // would look like a wrong name.
        QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), offset);
        // The second may turn while the name is made. Taking the time on both sides of the call
        // lets the name match either one.
        const QDateTime before = QDateTime::currentDateTimeUtc().toOffsetFromUtc(offset);
        const QString name = QFileInfo(suggestedPdfPath()).fileName();
        const QDateTime after = QDateTime::currentDateTimeUtc().toOffsetFromUtc(offset);
        QVERIFY2(name == pdfFileName(before) || name == pdfFileName(after),
                 qPrintable(QStringLiteral("%1 for %2").arg(name, before.toString(Qt::ISODate))));
#endif
    }

    void folderIsTheDocumentsWhereThereAreAny_data()
    {
        QTest::addColumn<QString>("documents"); // under a temporary folder; empty: none named
        QTest::addColumn<bool>("offered");      // else the home folder
        QTest::newRow("documents folder") << QStringLiteral("Documents") << true;
        QTest::newRow("none named") << QString() << false;
        QTest::newRow("named but missing") << QStringLiteral("missing") << false;
        QTest::newRow("a file of that name") << QStringLiteral("file") << false;
    }
    void folderIsTheDocumentsWhereThereAreAny()
    {
        QFETCH(QString, documents);
        QFETCH(bool, offered);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("Documents")));
        // A plain file with the right name shows that existing is not enough: the documents path
        // must be a folder.
        QFile file(root.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // This folder is never created, so pdfFolder has to hand back the home path without
        // requiring that it exists.
        const QString home = root.filePath(QStringLiteral("home"));
        const QString named = documents.isEmpty() ? QString() : root.filePath(documents);
        QCOMPARE(pdfFolder(named, home), offered ? named : home);
    }
};

// Starts only a QCoreApplication, since nothing here needs a window or a display.
QTEST_GUILESS_MAIN(tst_pdffilename)
#include "tst_pdffilename.moc"
