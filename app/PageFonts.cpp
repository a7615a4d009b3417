#include "PageFonts.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFontDatabase>
#include <QStringList>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <vector>

namespace
{

struct GothicState {
    bool whole = false;
    std::vector<std::function<void()>> waiting;
};

GothicState& gothic()
{
    static GothicState state;
    return state;
}

// The whole Gothic face, from the page, which fetches it once the figure is up. It
// stands behind every face of the window for the characters that those lack, so that
// the window's own texts keep the cut faces' pixels. False where the data is no face.
bool pageAddWholeFace(const emscripten::val& bytes)
{
    GothicState& g = gothic();
    if (g.whole)
        return true;
    QByteArray data(int(bytes["length"].as<unsigned>()), Qt::Uninitialized);
    emscripten::val(emscripten::typed_memory_view(size_t(data.size()), data.data()))
        .call<void>("set", bytes);
    const int face = QFontDatabase::addApplicationFontFromData(data);
    if (face < 0)
        return false;
    for (const QString& family : QFontDatabase::applicationFontFamilies(face)) {
        for (int script = QChar::Script_Common; script < QChar::ScriptCount; ++script)
            QFontDatabase::addApplicationFallbackFontFamily(QChar::Script(script), family);
    }
    g.whole = true;
    std::vector<std::function<void()>> waiting;
    waiting.swap(g.waiting);
    for (const auto& ready : waiting)
        ready();
    return true;
}

} // namespace

EMSCRIPTEN_BINDINGS(page_fonts)
{
    emscripten::function("pageAddWholeFace", &pageAddWholeFace);
}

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
        // Qt's own texts (a message box, a tool tip) in the Gothic face as well.
        if (face.designed == QLatin1String("ＭＳ Ｐゴシック"))
            QApplication::setFont(QFont(families.value(0)));
    }
}

void needWholeGothic(std::function<void()> ready)
{
    GothicState& g = gothic();
    if (g.whole)
        ready();
    else
        g.waiting.push_back(std::move(ready));
}
