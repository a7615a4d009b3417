#include "PageFonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QStringList>

#include <emscripten.h>

#include <vector>

namespace
{

const char* const wholeGothicUrl = "fonts/page-gothic-jis.ttf";

struct GothicState {
    int cutFace = -1;
    bool fetching = false;
    bool whole = false;
    std::vector<std::function<void()>> waiting;
};

GothicState& gothic()
{
    static GothicState state;
    return state;
}

void gothicSettled()
{
    GothicState& g = gothic();
    g.fetching = false;
    std::vector<std::function<void()>> waiting;
    waiting.swap(g.waiting);
    for (const auto& ready : waiting)
        ready();
}

void wholeGothicArrived(void*, void* data, int size)
{
    GothicState& g = gothic();
    const int face =
        QFontDatabase::addApplicationFontFromData(QByteArray(static_cast<const char*>(data), size));
    if (face >= 0) {
        // The same family, with every glyph of the cut face and more: the cut one goes
        // so that no text can still be drawn from it.
        if (g.cutFace >= 0)
            QFontDatabase::removeApplicationFont(g.cutFace);
        g.whole = true;
    }
    gothicSettled();
}

void wholeGothicFailed(void*)
{
    gothicSettled();
}

} // namespace

void installPageFonts()
{
    // The faces stand in for the designed ones under whatever family names they carry,
    // so that the page may bring other faces with the same characters.
    const QDir folder(QStringLiteral("/fonts"));
    const struct {
        QString file;
        QString designed;
    } faces[] = {
        {QStringLiteral("page-gothic-cut.ttf"), QStringLiteral("ＭＳ Ｐゴシック")},
        {QStringLiteral("page-mincho-cut.ttf"), QStringLiteral("ＭＳ Ｐ明朝")},
    };
    for (const auto& face : faces) {
        const int id = QFontDatabase::addApplicationFont(folder.filePath(face.file));
        if (id < 0)
            continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        QFont::insertSubstitutions(face.designed, families);
        if (face.designed == QLatin1String("ＭＳ Ｐゴシック")) {
            gothic().cutFace = id;
            // Qt's own texts (a message box, a tool tip) in the Gothic face as well.
            QApplication::setFont(QFont(families.value(0)));
        }
    }
}

void needWholeGothic(std::function<void()> ready)
{
    GothicState& g = gothic();
    if (g.whole) {
        ready();
        return;
    }
    g.waiting.push_back(std::move(ready));
    if (g.fetching)
        return;
    g.fetching = true;
    emscripten_async_wget_data(wholeGothicUrl, nullptr, wholeGothicArrived, wholeGothicFailed);
}
