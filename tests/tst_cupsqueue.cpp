// The CUPS queue against a real print server: run by e2e/print_test.sh with CUPS_SERVER
// pointing at its private server, whose cups-pdf queue is named test-pdf.
#include "WindowPrinterCups.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace
{

const QString queue = QStringLiteral("test-pdf");
// A queue that a row makes, whose device cannot be opened.
const QString brokenQueue = QStringLiteral("test-broken");

bool admin(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A command for the print server: the program, then its arguments.
bool admin(const QStringList& command)
{
    return admin(command.front(), command.mid(1));
}

// Back to a queue that takes jobs and prints them, and to no other queue.
bool ready()
{
    admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), brokenQueue});
    return admin(QStringLiteral("cupsaccept"), {queue}) &&
           admin(QStringLiteral("cupsenable"), {queue}) &&
           admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-R"),
                                             QStringLiteral("job-hold-until-default")}) &&
           admin(QStringLiteral("cancel"), {QStringLiteral("-a"), queue});
}

// The fate of a job submitted to cups, once it is known; ticks counts the turns of a
// timer of the event loop until then. What the server does to the job meanwhile, a
// command, runs once the queue has read the job for a while.
std::optional<PrintQueue::Result> fateOf(CupsPrintQueue& cups, const QString& destination,
                                         const QString& pdf, const QString& title, int& ticks,
                                         const QStringList& meanwhile = {})
{
    QSignalSpy fate(&cups, &PrintQueue::fateKnown);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    QObject::connect(&cups, &PrintQueue::fateKnown, &tick, &QTimer::stop);
    tick.start(20);
    cups.submit(destination, pdf, title, 1);
    // Never told inside submit(): the caller goes on first.
    if (!fate.isEmpty())
        return std::nullopt;
    bool done = meanwhile.isEmpty();
    if (!done)
        QTimer::singleShot(300, &cups, [&] { done = admin(meanwhile); });
    if (!fate.wait(40000) || !done)
        return std::nullopt;
    return fate.front().front().value<PrintQueue::Result>();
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
        QTest::addColumn<QStringList>("setUp");     // a command for the server first, or none
        QTest::addColumn<QStringList>("meanwhile"); // one once the job is taken, or none
        QTest::addColumn<QString>("title");
        QTest::addColumn<PrintQueue::Fate>("fate");
        QTest::addColumn<QStringList>("said");
        const QString title = QStringLiteral("円周角の定理　Taro");
        const QString reason = QStringLiteral("Out of paper");
        QTest::newRow("queue takes the job")
            << queue << QStringList() << QStringList() << title << F::Accepted << QStringList();
        QTest::newRow("title longer than a name may be")
            << queue << QStringList() << QStringList() << QString(300, QChar(0x3042)) << F::Accepted
            << QStringList();
        QTest::newRow("queue refuses jobs")
            << queue
            << QStringList{QStringLiteral("cupsreject"), QStringLiteral("-r"), reason, queue}
            << QStringList() << title << F::Refused
            << QStringList{QStringLiteral("not accepting jobs"), reason};
        QTest::newRow("queue stopped")
            << queue
            << QStringList{QStringLiteral("cupsdisable"), QStringLiteral("-r"), reason, queue}
            << QStringList() << title << F::Stopped << QStringList{reason};
        QTest::newRow("no such queue")
            << QStringLiteral("missing-queue") << QStringList() << QStringList() << title
            << F::Refused << QStringList{QStringLiteral("does not exist")};
        // Held, so that it is still there to be cancelled; the server says only the state
        // it left the job in.
        const QStringList holdJobs{QStringLiteral("lpadmin"), QStringLiteral("-p"), queue,
                                   QStringLiteral("-o"),
                                   QStringLiteral("job-hold-until-default=indefinite")};
        // The server's own words for a job cancelled there differ between CUPS versions
        // ("processing-to-stop-point", "job-hold-until-specified"): some are passed on.
        QTest::newRow("job cancelled at the server")
            << queue << holdJobs
            << QStringList{QStringLiteral("cancel"), QStringLiteral("-a"), queue} << title
            << F::Aborted << QStringList{QStringLiteral("-")};
        // The server's error policy aborts a job whose device fails.
        const QStringList brokenDevice{
            QStringLiteral("lpadmin"), QStringLiteral("-p"), brokenQueue,
            QStringLiteral("-E"),      QStringLiteral("-v"), QStringLiteral("parallel:/")};
        QTest::newRow("job aborted at the server")
            << brokenQueue << brokenDevice << QStringList() << title << F::Aborted
            << QStringList{QStringLiteral("Unable to open")};
    }
    void fateOfAJob()
    {
        QFETCH(QString, destination);
        QFETCH(QStringList, setUp);
        QFETCH(QStringList, meanwhile);
        QFETCH(QString, title);
        QFETCH(PrintQueue::Fate, fate);
        QFETCH(QStringList, said);
        if (!setUp.isEmpty())
            QVERIFY(admin(setUp));
        CupsPrintQueue cups(std::chrono::seconds(30));
        int ticks = 0;
        const std::optional<PrintQueue::Result> result =
            fateOf(cups, destination, pdf_, title, ticks, meanwhile);
        QVERIFY(result);
        QCOMPARE(result->fate, fate);
        for (const QString& words : said)
            QVERIFY2(result->reason.contains(words), qPrintable(result->reason));
        if (said.isEmpty())
            QCOMPARE(result->reason, QString());
    }

    void eventsAreHandledWhileTheFateIsRead()
    {
        // A held job neither prints nor fails: its state is read until the time allowed.
        QVERIFY(admin(QStringLiteral("lpadmin"),
                      {QStringLiteral("-p"), queue, QStringLiteral("-o"),
                       QStringLiteral("job-hold-until-default=indefinite")}));
        const auto release = qScopeGuard([] {
            admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-R"),
                                              QStringLiteral("job-hold-until-default")});
            admin(QStringLiteral("cancel"), {QStringLiteral("-a"), queue});
        });
        const std::chrono::milliseconds wait(1500);
        CupsPrintQueue cups(wait);
        int ticks = 0;
        QElapsedTimer clock;
        clock.start();
        const std::optional<PrintQueue::Result> result =
            fateOf(cups, queue, pdf_, QStringLiteral("円周角の定理　Held"), ticks);
        const qint64 elapsed = clock.elapsed();
        QVERIFY(result);
        QCOMPARE(result->fate, PrintQueue::Fate::Accepted); // on its way, nothing wrong seen
        QVERIFY2(elapsed >= wait.count() && elapsed < 5000, qPrintable(QString::number(elapsed)));
        // A 20 ms timer ran all along; had the reading blocked, it would not have turned.
        QVERIFY2(ticks >= 30, qPrintable(QString::number(ticks)));
    }

private:
    QTemporaryDir dir_;
    QString pdf_;
};

QTEST_MAIN(tst_cupsqueue)
#include "tst_cupsqueue.moc"
