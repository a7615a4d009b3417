#include "Form1.h"
#include "FormDescription.h"
#ifdef Q_OS_WASM
#include "PageControls.h"
#include "PageFonts.h"
#include "PageTone.h"
#endif

#include <QApplication>
#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <langinfo.h>
#endif

int main(int argc, char* argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_WASM)
    // Without a display Qt would abort with a screenful of plugin errors; one line says it.
    // Windows and macOS always have their desktop.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool headless = platform && *platform;
    if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "円周角の定理: no display available (DISPLAY is not set); "
                             "start it from a desktop session.\n");
        return 1;
    }
#endif
    // A fractional scale (125 %, 150 %) would make the 1-pixel lines of the canvas 1 or 2
    // device pixels wide by turns; a whole factor keeps every pixel exact and the window
    // still fits the screen.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Xlib writes the window's older title property in the locale's character set: with no
    // locale (a bare machine has no LANG) it would label the title's UTF-8 bytes Latin-1,
    // and Qt 6.8 warns at every start. Only the character type becomes UTF-8, before Qt
    // reads the locale.
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        qputenv("LC_CTYPE", "C.UTF-8");
#endif
    QApplication app(argc, argv);
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Where LC_ALL names a locale of another character set, Qt 6.4 kept it.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
#ifdef Q_OS_WIN
    // The controls keep the look they were designed with on Windows 11 too, where Qt would
    // otherwise take its newer style.
    QApplication::setStyle(QStringLiteral("windowsvista"));
#endif
    // The window speaks Japanese whatever the locale; so do Qt's own dialogs (the name
    // input's buttons, the print dialog) where the translation is installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
#ifndef Q_OS_WASM
    // Ties the window to its menu entry, and gives it and its dialogs the menu's icon. In
    // the browser the tab and the home screen show the page's icons, and reading these
    // would only lengthen the start.
    QGuiApplication::setDesktopFileName(QStringLiteral(INSCRIBED_APP_ID));
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    QApplication::setWindowIcon(icon);
#else
    // The browser has none of the faces the window names: the page brings them.
    installPageFonts();
#endif
    installFontSubstitutions();
    Form1 window;
    window.show();
#ifdef Q_OS_WASM
    mirrorControlsOnPage(window);
    soundFigureOnPage(window);
#endif
    return app.exec();
}
