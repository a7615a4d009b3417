// The CUPS queue against a real print server: run by e2e/print_test.sh with CUPS_SERVER
// pointing at its private server, whose cups-pdf queue is named test-pdf.
#include "WindowPrinterCups.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{

const QString queue = QStringLiteral("test-pdf");

bool admin(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Back to a queue that takes jobs and prints them.
bool ready()
{
    return admin(QStringLiteral("cupsaccept"), {queue}) &&
           admin(QStringLiteral("cupsenable"), {queue});
}

} // namespace

Q_DECLARE_METATYPE(PrintQueue::Fate)

class tst_cupsqueue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("CUPS_SERVER"), "run by e2e/print_test.sh");
        QVERIFY(dir_.isValid());
        pdf_ = dir_.filePath(QStringLiteral("page.pdf"));
        QPdfWriter writer(pdf_);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("page"));
    }
    void cleanup() { QVERIFY(ready()); }

    void resolutionIsTheQueues()
    {
        CupsPrintQueue cups;
        QCOMPARE(cups.resolution(queue), 300); // the PPD's default
        QCOMPARE(cups.resolution(QStringLiteral("missing-queue")), 0);
    }

    void fateOfAJob_data()
    {
        using F = PrintQueue::Fate;
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("setUp"); // a command for the queue first, or nothing
        QTest::addColumn<QString>("title");
        QTest::addColumn<PrintQueue::Fate>("fate");
        QTest::addColumn<QStringList>("said");
        const QString title = QStringLiteral("円周角の定理　Taro");
        QTest::newRow("queue takes the job")
            << queue << QString() << title << F::Accepted << QStringList();
        QTest::newRow("title longer than a name may be")
            << queue << QString() << QString(300, QChar(0x3042)) << F::Accepted << QStringList();
        QTest::newRow("queue refuses jobs")
            << queue << QStringLiteral("cupsreject") << title << F::Refused
            << QStringList{QStringLiteral("not accepting jobs"), QStringLiteral("Out of paper")};
        QTest::newRow("queue stopped") << queue << QStringLiteral("cupsdisable") << title
                                       << F::Stopped << QStringList{QStringLiteral("Out of paper")};
        QTest::newRow("no such queue")
            << QStringLiteral("missing-queue") << QString() << title << F::Refused
            << QStringList{QStringLiteral("does not exist")};
    }
    void fateOfAJob()
    {
        QFETCH(QString, destination);
        QFETCH(QString, setUp);
        QFETCH(QString, title);
        QFETCH(PrintQueue::Fate, fate);
        QFETCH(QStringList, said);
        if (!setUp.isEmpty())
            QVERIFY(admin(setUp, {QStringLiteral("-r"), QStringLiteral("Out of paper"), queue}));
        CupsPrintQueue cups(std::chrono::seconds(30));
        const PrintQueue::Result result = cups.submit(destination, pdf_, title, 1);
        QCOMPARE(result.fate, fate);
        for (const QString& words : said)
            QVERIFY2(result.reason.contains(words), qPrintable(result.reason));
        if (said.isEmpty())
            QCOMPARE(result.reason, QString());
    }

private:
    QTemporaryDir dir_;
    QString pdf_;
};

QTEST_MAIN(tst_cupsqueue)
#include "tst_cupsqueue.moc"
