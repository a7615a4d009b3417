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

// The fate of a job submitted to cups, once it is known; ticks counts the turns of a
// timer of the event loop until then.
std::optional<PrintQueue::Result> fateOf(CupsPrintQueue& cups, const QString& destination,
                                         const QString& pdf, const QString& title, int& ticks)
{
    QSignalSpy fate(&cups, &PrintQueue::fateKnown);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    QObject::connect(&cups, &PrintQueue::fateKnown, &tick, &QTimer::stop);
    tick.start(20);
    cups.submit(destination, pdf, title, 1);
    // Never told inside submit(): the caller goes on first.
    if (!fate.isEmpty() || !fate.wait(40000))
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
        int ticks = 0;
        const std::optional<PrintQueue::Result> result =
            fateOf(cups, destination, pdf_, title, ticks);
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
