#include "FigureObjects.h"
#include "Form1.h"
#include "FormDescription.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

// Every caption of the window inside its designed box, and bold captions bold, at the
// display scale the test runs with (ctest runs it at 1 and at 2).

namespace
{

QString captionOf(QWidget* w)
{
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return static_cast<QLabel*>(w)->text();
}

void setCaptionOf(QWidget* w, const QString& caption)
{
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(caption);
    else
        static_cast<QLabel*>(w)->setText(caption);
}

// The widget as the screen shows it, in device pixels.
QImage shot(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the caption's ink lies: the pixels that differ from the same widget without it.
struct Ink {
    QRect bounds;  // device pixels
    qint64 amount; // summed difference in grey levels
};

Ink inkOf(QWidget* w)
{
    const QString caption = captionOf(w);
    const QImage with = shot(w);
    setCaptionOf(w, QString());
    const QImage without = shot(w);
    setCaptionOf(w, caption);
    Ink ink{QRect(), 0};
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const int d = std::abs(qGray(with.pixel(x, y)) - qGray(without.pixel(x, y)));
            if (d > 24)
                ink.bounds |= QRect(x, y, 1, 1);
            ink.amount += d;
        }
    }
    return ink;
}

// Grows the widget by margin on the sides where its caption would move with the box, so
// that the caption lands where it was, shifted by whole pixels; returns where the designed
// box now lies. Ink outside that box is ink the designed box cuts off.
QRect growAroundCaption(QWidget* w, int margin)
{
    const QRect design = w->geometry();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // The contents margins keep the caption in place whatever its alignment.
        label->setContentsMargins(margin, margin, margin, margin);
        label->setGeometry(design.adjusted(-margin, -margin, margin, margin));
        return QRect(margin, margin, design.width(), design.height());
    }
    if (qobject_cast<QPushButton*>(w)) {
        w->setGeometry(design.adjusted(-margin, -margin, margin, margin));
        return QRect(margin, margin, design.width(), design.height());
    }
    // Check boxes and option buttons: the indicator stays at the left edge, the caption
    // after it, centred from top to bottom.
    w->setGeometry(design.adjusted(0, -margin, 2 * margin, margin));
    return QRect(0, margin, design.width(), design.height());
}

QRect toDevice(const QRect& r, qreal ratio)
{
    return QRect(QPoint(qRound(r.left() * ratio), qRound(r.top() * ratio)),
                 QSize(qRound(r.width() * ratio), qRound(r.height() * ratio)));
}

// The ink of a canvas label painted as the canvas paints it, at a display scale.
qint64 labelInk(const QString& caption, QFont font, qreal ratio)
{
    installFontSubstitutions();
    const LabelObject label(0, 0, caption, font, Qt::black, Qt::white);
    QImage image(
        QSize(int(std::ceil(label.width() * ratio)), int(std::ceil(label.height() * ratio))),
        QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    label.paint(painter);
    painter.end();
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - qGray(image.pixel(x, y));
    }
    return ink;
}

} // namespace

class tst_captions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Another face standing in for the designed one, where the run names one.
        const QString face = qEnvironmentVariable("CAPTION_FACE");
        if (!face.isEmpty()) {
            QFont::removeSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"));
            QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), face);
        }
        const QString resolved = QFontInfo(QFont(QStringLiteral("ＭＳ Ｐゴシック"))).family();
        qInfo("captions in %s", qPrintable(resolved));
        if (!face.isEmpty())
            QCOMPARE(resolved, face);
    }

    void captionInsideItsBox_data()
    {
        QTest::addColumn<QString>("name");
        Form1 form;
        for (QWidget* w : form.findChildren<QWidget*>()) {
            if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w))
                continue;
            if (captionOf(w).isEmpty())
                continue;
            QTest::newRow(qPrintable(w->objectName())) << w->objectName();
        }
    }
    void captionInsideItsBox()
    {
        QFETCH(QString, name);
        Form1 form;
        auto* w = form.findChild<QWidget*>(name);
        QVERIFY(w);
        w->setVisible(true);
        const QRect box = toDevice(growAroundCaption(w, 8), w->devicePixelRatioF());
        const Ink ink = inkOf(w);
        QVERIFY2(!ink.bounds.isEmpty(), "the caption leaves no ink");
        QVERIFY2(box.contains(ink.bounds),
                 qPrintable(QStringLiteral("ink %1,%2 to %3,%4 outside the box %5,%6 to %7,%8")
                                .arg(ink.bounds.left())
                                .arg(ink.bounds.top())
                                .arg(ink.bounds.right())
                                .arg(ink.bounds.bottom())
                                .arg(box.left())
                                .arg(box.top())
                                .arg(box.right())
                                .arg(box.bottom())));
    }

    // A bold caption leaves clearly more ink than the same caption in the regular weight.
    // The faces have no bold of their own; the weight is made up, at scale 1 about half as
    // much ink again.
    void boldStaysBold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("円周角 box") << QStringLiteral("Check2(1)");
        QTest::newRow("中心角 box") << QStringLiteral("Check2(0)");
        QTest::newRow("arc box, three lines") << QStringLiteral("Check5");
        QTest::newRow("補助線 box") << QStringLiteral("Check4");
        QTest::newRow("title 円周角, 24 points") << QStringLiteral("Label1");
        QTest::newRow("メモ, switched on") << QStringLiteral("Command3");
    }
    void boldStaysBold()
    {
        QFETCH(QString, name);
        Form1 form;
        auto* w = form.findChild<QWidget*>(name);
        QVERIFY(w);
        QFont font = w->font();
        font.setBold(true);
        w->setFont(font);
        const qint64 bold = inkOf(w).amount;
        font.setBold(false);
        w->setFont(font);
        const qint64 regular = inkOf(w).amount;
        QVERIFY2(bold * 100 >= regular * 130,
                 qPrintable(QStringLiteral("bold %1, regular %2 at device pixel ratio %3")
                                .arg(bold)
                                .arg(regular)
                                .arg(w->devicePixelRatioF())));
    }

    // The point labels and trace numbers on the canvas are bold too: at scales 2 and 3
    // bold adds as much ink, relative to the regular weight, as it does at scale 1.
    void canvasLabelsStayBold_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("font");
        QTest::addColumn<qreal>("ratio");
        for (const qreal ratio : {2.0, 3.0}) {
            const QByteArray at = " at " + QByteArray::number(ratio);
            QTest::newRow("point label Ｐ" + at)
                << QStringLiteral("Ｐ") << int(FontKey::M21b) << ratio;
            QTest::newRow("point label Ｂ" + at)
                << QStringLiteral("Ｂ") << int(FontKey::M21b) << ratio;
            QTest::newRow("trace number 5" + at)
                << QStringLiteral("5") << int(FontKey::M9b) << ratio;
        }
    }
    void canvasLabelsStayBold()
    {
        QFETCH(QString, caption);
        QFETCH(int, font);
        QFETCH(qreal, ratio);
        QFont face = designFont(FontKey(font));
        QVERIFY(face.bold());
        QFont regular = face;
        regular.setBold(false);
        const double atOne =
            double(labelInk(caption, face, 1)) / double(labelInk(caption, regular, 1));
        const double scaled =
            double(labelInk(caption, face, ratio)) / double(labelInk(caption, regular, ratio));
        qInfo("bold to regular: %.3f at 1, %.3f at %.0f", atOne, scaled, ratio);
        QVERIFY2(atOne > 1.2, "bold at scale 1");
        QVERIFY2(scaled - 1 >= (atOne - 1) * 0.8,
                 qPrintable(QStringLiteral("bold to regular %1 at scale 1, %2 at %3")
                                .arg(atOne)
                                .arg(scaled)
                                .arg(ratio)));
    }
};

QTEST_MAIN(tst_captions)
#include "tst_captions.moc"
