#pragma once

#include <QtGlobal>

#include <cstddef>
#include <iterator>

// One item of the zoom box: the text it shows, marked for translation in the window's context
// (translate it with QCoreApplication::translate("Bix_Viewer", text) where it is shown), and the
// zoom factor it sets; a negative factor divides the picture size by its magnitude.
struct ZoomStep
{
    const char *text;
    float factor;
};

// The items of the zoom box, top to bottom.
inline constexpr ZoomStep zoomSteps[] = {
    { QT_TRANSLATE_NOOP("Bix_Viewer", "300%"), 3.0f },
    { QT_TRANSLATE_NOOP("Bix_Viewer", "250%"), 2.5f },
    { QT_TRANSLATE_NOOP("Bix_Viewer", "200%"), 2.0f },
    { QT_TRANSLATE_NOOP("Bix_Viewer", "150%"), 1.5f },
    { QT_TRANSLATE_NOOP("Bix_Viewer", "100%"), 1.0f },
    { QT_TRANSLATE_NOOP("Bix_Viewer", "75.0%"), 0.75f },
    { QT_TRANSLATE_NOOP("Bix_Viewer", "66.7%"), -1.5f },
    { QT_TRANSLATE_NOOP("Bix_Viewer", "50.0%"), -2.0f },
    { QT_TRANSLATE_NOOP("Bix_Viewer", "33.3%"), -3.0f },
    { QT_TRANSLATE_NOOP("Bix_Viewer", "25.0%"), -4.0f },
    { QT_TRANSLATE_NOOP("Bix_Viewer", "10.0%"), -10.0f },
    { QT_TRANSLATE_NOOP("Bix_Viewer", " 5.0%"), -20.0f },
};

// The item the zoom box starts at: "100%", the factor the window starts with.
constexpr int zoomStartIndex = 4;
static_assert(zoomSteps[zoomStartIndex].factor == 1.0f);

// The zoom factor of item `index` of the zoom box; 1.0 for any index outside the table (-1: no
// current item).
constexpr float zoomFactorAt(int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < std::size(zoomSteps)
        ? zoomSteps[static_cast<std::size_t>(index)].factor
        : 1.0f;
}
