#include "CAppSetup.h"

#include "CAppVersion.h"
#include "CMessagePrompts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void CAppSetup::initUi(QApplication &app, const QString &programName)
{
    app.setApplicationName(programName);
    app.setApplicationVersion(CAppVersion::current());
    // the programs speak Chinese whatever the environment's locale: month and day names of the
    // date pickers, number formats and Qt's own texts
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    auto *qtTexts = new QTranslator(&app);
    if (qtTexts->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(qtTexts);
    }

    // the old dialogs name Windows fonts; map them to what a Debian desktop has
    const QStringList families = QFontDatabase::families();
    const QString cjk = families.contains(QStringLiteral("WenQuanYi Micro Hei")) ? QStringLiteral("WenQuanYi Micro Hei")
                                                                                 : QStringLiteral("Noto Sans CJK SC");
    QFont::insertSubstitutions(QStringLiteral("宋体"), {cjk});
    QFont::insertSubstitutions(QStringLiteral("楷体"), {cjk});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("DejaVu Sans"), cjk});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("DejaVu Serif")});

    static CMessagePrompts prompts;
    CPrompts::setInstance(&prompts);
}
