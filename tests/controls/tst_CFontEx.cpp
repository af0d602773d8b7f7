#include "CFontEx.h"
#include "CScriptedPrompts.h"

#include <QtTest>
#include <QtWidgets>

class tst_CFontEx : public QObject
{
    Q_OBJECT

private slots:
    void defaultTextRoundTrips()
    {
        CFontEx f;
        const QString text = f.ToText();
        QCOMPARE(text, QStringLiteral("-12,0,0,0,400,0,0,0,1,0,0,2,18,Times New Roman,0"));
        CFontEx back;
        back.SetFaceName(QStringLiteral("x"));
        back.FromText(text);
        QVERIFY(back == f);
    }

    void fieldsSurviveTheText()
    {
        CFontEx f(QStringLiteral("宋体"));
        f.SetEscapement(900);
        f.SetOrientation(450);
        f.SetBold(true);
        f.SetItalic(true);
        f.SetColor(QColor(1, 2, 3));
        CFontEx back;
        back.FromText(f.ToText());
        QCOMPARE(back.Escapement(), 900);
        QCOMPARE(back.Orientation(), 450);
        QVERIFY(back.IsBold());
        QVERIFY(back.Italic());
        QCOMPARE(back.Color(), QColor(1, 2, 3));
        QCOMPARE(back.ColorRef(), 0x030201u);
        QCOMPARE(back.FaceName(), QStringLiteral("宋体"));
    }

    void logFontInAndOut()
    {
        CFontEx::LogFont lf;
        lf.height = 20;
        lf.weight = 700;
        lf.underline = true;
        lf.charSet = 134;
        lf.quality = 5;
        lf.pitchAndFamily = 0x31;
        lf.faceName = QStringLiteral("宋体");
        CFontEx f(lf);
        QCOMPARE(f.GetLogFont(), lf);
        QCOMPARE(f.ToText(), QStringLiteral("20,0,0,0,700,0,1,0,134,0,0,5,49,宋体,0"));
        f.SetLogFont(CFontEx::LogFont());
        QCOMPARE(f.ToText(), CFontEx().ToText());
    }

    void colourReachesTheAttachedPainter()
    {
        QImage img(8, 8, QImage::Format_RGB32);
        QPainter p(&img);
        CFontEx f;
        f.SetColor(QColor(9, 8, 7)); // no painter yet: only stored
        QCOMPARE(p.pen().color(), QColor(Qt::black));
        f.SetDC(&p);
        f.SetColor(QColor(200, 10, 20));
        QCOMPARE(p.pen().color(), QColor(200, 10, 20));
        f.SetDC(nullptr);
        f.SetColor(QColor(1, 1, 1));
        QCOMPARE(p.pen().color(), QColor(200, 10, 20));
        QCOMPARE(f.Color(), QColor(1, 1, 1));
    }

    void shortOrOddTextReadsLikeAtoi()
    {
        CFontEx f;
        f.FromText(QStringLiteral("-20,5x,abc"));
        QCOMPARE(f.Height(), -20);
        QCOMPARE(f.Width(), 5);
        QCOMPARE(f.Escapement(), 0);
        QCOMPARE(f.FaceName(), QString());
        QCOMPARE(f.ColorRef(), 0u);
        // a face name with a comma does not survive
        CFontEx g(QStringLiteral("A,B"));
        CFontEx back;
        back.FromText(g.ToText());
        QCOMPARE(back.FaceName(), QStringLiteral("A"));
    }

    void sizeIsACharacterHeight_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("stored");
        QTest::newRow("positive") << 12 << -12;
        QTest::newRow("negative") << -12 << -12;
    }
    void sizeIsACharacterHeight()
    {
        QFETCH(int, given);
        QFETCH(int, stored);
        CFontEx f;
        f.SetSize(given);
        QCOMPARE(f.Height(), stored);
        QCOMPARE(f.SetFaceName(QStringLiteral("B")), QStringLiteral("Times New Roman"));
    }

    void becomesAQFont()
    {
        CFontEx f;
        QFont q = f.ToQFont();
        QCOMPARE(q.pixelSize(), 12);
        QCOMPARE(q.styleHint(), QFont::Serif);
        QCOMPARE(q.weight(), QFont::Normal);
        f.SetHeight(20); // a cell height: the line fits in 20 pixels
        q = f.ToQFont();
        QVERIFY(QFontMetrics(q).height() <= 20);
        f.SetWeight(700);
        f.SetUnderline(true);
        QVERIFY(f.ToQFont().bold());
        QVERIFY(f.ToQFont().underline());
        const CFontEx back = CFontEx::FromQFont(f.ToQFont());
        QVERIFY(back.IsBold());
        QVERIFY(back.Underline());
    }

    void chooseFontGoesThroughThePrompts()
    {
        CScriptedPrompts prompts;
        CFontEx f;
        f.SetColor(QColor(9, 9, 9));
        QVERIFY(!f.ChooseFont()); // the dialog is rejected: nothing changes
        QCOMPARE(f.FaceName(), QStringLiteral("Times New Roman"));
        QString picked;
        prompts.setDialogHandler([&picked](QDialog *d) {
            if (auto *fonts = qobject_cast<QFontDialog *>(d)) {
                QFont pick(QStringLiteral("DejaVu Sans"));
                pick.setPixelSize(15);
                pick.setBold(true);
                fonts->setCurrentFont(pick);
                picked = fonts->currentFont().family();
                return int(QDialog::Accepted);
            }
            if (auto *colors = qobject_cast<QColorDialog *>(d)) {
                colors->setCurrentColor(QColor(0, 128, 0));
                return int(QDialog::Accepted);
            }
            return 0;
        });
        QVERIFY(f.ChooseFont());
        QCOMPARE(f.FaceName(), picked);
        QCOMPARE(f.Height(), -15);
        QVERIFY(f.IsBold());
        QCOMPARE(f.Color(), QColor(0, 128, 0));
    }
};

QTEST_MAIN(tst_CFontEx)
#include "tst_CFontEx.moc"
