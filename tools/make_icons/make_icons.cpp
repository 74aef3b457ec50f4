// Draws every icon PNG file of the viewer's resource tree into the folder named
// by the first argument. The drawing is fully deterministic (the speckled
// grounds come from a fixed-seed generator, letters are stroked paths rather
// than font glyphs), so running the tool twice gives the same bytes.
//
// Usage: QT_QPA_PLATFORM=offscreen make_icons <output folder>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QColor speckleRed(215, 45, 40);
const QColor speckleCyan(40, 195, 210);
const QColor pureRed(255, 0, 0);
const QColor pureCyan(0, 255, 255);
const QColor dullRed(165, 75, 70);
const QColor dullCyan(70, 155, 160);
const QColor letterDark(20, 20, 25);
const QColor outlineDark(45, 45, 50);
const QColor arrowEdge(150, 95, 0);
const QColor frameOrange(245, 130, 20);
const QColor folderEdge(140, 95, 0);
const QColor pageEdge(110, 110, 115);

// Small xorshift generator: its sequence is the same on every platform and
// compiler, unlike the distributions of <random>.
class Speckle
{
public:
    // A zero seed is swapped for a fixed nonzero value, because an xorshift state of zero stays
    // zero for ever.
    explicit Speckle(quint32 seed)
        : state(seed ? seed : 0x9e3779b9u)
    {
    }
    // Next value in [0, 1).
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state >> 8) / double(1u << 24);
    }

private:
    quint32 state;
};

// An opaque image of the given size whose pixel (x, y) has the colour that
// base(x, y) names, darkened and jittered at random so that it looks like film
// grain.
QImage speckled(QSize size, const std::function<QColor(int, int)> &base, quint32 seed)
{
    // Every icon passes its own seed, so each ground is the same on every run, yet differs from
    // icon to icon.
    Speckle noise(seed);
    QImage ground(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QColor colour = base(x, y);
            // Each pixel draws four numbers in a fixed order, one shade and then one jitter per
            // red, green and blue; reordering these calls changes every pixel that follows.
            const double shade = 0.62 + 0.38 * noise.next();
            auto channel = [&](int value) {
                const double jitter = (noise.next() - 0.5) * 40.0;
                // The shade lies in [0.62, 1) and the jitter in [-20, 20): speckleRed's 215 with
                // shade 0.62 and jitter -20 gives 113.3, rounded to 113; a channel of 0 with
                // negative jitter is clamped to 0.
                return std::clamp(int(std::lround(value * shade + jitter)), 0, 255);
            };
            const int r = channel(colour.red());
            const int g = channel(colour.green());
            const int b = channel(colour.blue());
            ground.setPixel(x, y, qRgb(r, g, b));
        }
    }
    return ground;
}

// Red on the left half, cyan on the right half: the ground of the eye icons.
QImage speckledPair(QSize size, quint32 seed)
{
    // Integer half: for width 11 the red part covers x 0 to 4 and the cyan part x 5 to 10.
    const int half = size.width() / 2;
    return speckled(
        size, [half](int x, int) { return x < half ? speckleRed : speckleCyan; }, seed);
}

// Capital letter as open strokes inside box (L, R, A, M).
QPainterPath letterPath(char letter, const QRectF &box)
{
    // Maps (u, v) in the unit square onto box, with v growing downwards, so every letter scales
    // with its box.
    auto at = [&box](double u, double v) {
        return QPointF(box.left() + u * box.width(), box.top() + v * box.height());
    };
    QPainterPath path;
    switch (letter) {
    case 'L':
        path.moveTo(at(0.1, 0.0));
        path.lineTo(at(0.1, 1.0));
        path.lineTo(at(0.95, 1.0));
        break;
    case 'R':
        path.moveTo(at(0.1, 1.0));
        path.lineTo(at(0.1, 0.0));
        path.lineTo(at(0.55, 0.0));
        // The bowl of the R is one cubic curve out to the right edge and back to mid height, at
        // 0.52 of the box.
        path.cubicTo(at(1.0, 0.0), at(1.0, 0.52), at(0.55, 0.52));
        path.lineTo(at(0.1, 0.52));
        path.moveTo(at(0.5, 0.52));
        path.lineTo(at(0.95, 1.0));
        break;
    case 'A':
        path.moveTo(at(0.0, 1.0));
        path.lineTo(at(0.5, 0.0));
        path.lineTo(at(1.0, 1.0));
        path.moveTo(at(0.24, 0.66));
        path.lineTo(at(0.76, 0.66));
        break;
    case 'M':
        path.moveTo(at(0.0, 1.0));
        path.lineTo(at(0.0, 0.0));
        path.lineTo(at(0.5, 0.62));
        path.lineTo(at(1.0, 0.0));
        path.lineTo(at(1.0, 1.0));
        break;
    // Any other letter gives an empty path, so nothing is stroked.
    default:
        break;
    }
    return path;
}

void strokeLetter(QPainter &p, char letter, const QRectF &box, double width, const QColor &colour)
{
    // Flat caps and mitre joins keep the stroke ends square and inside the letter's box.
    p.strokePath(letterPath(letter, box), QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

enum class Direction { Left, Right, Up, Down };

// Block arrow filling box, with its tip on the side named by direction.
QPolygonF arrowPolygon(const QRectF &box, Direction direction)
{
    // Drawn pointing left in a unit square, then turned and fitted into box.
    const QPolygonF unit { { 0.0, 0.5 }, { 0.5, 0.0 }, { 0.5, 0.28 }, { 1.0, 0.28 }, { 1.0, 0.72 },
        { 0.5, 0.72 }, { 0.5, 1.0 } };
    // The turn rotates about the centre of the unit square: in Qt the last call made here is
    // applied to points first, so a point is moved to the origin, rotated and moved back.
    QTransform turn;
    turn.translate(0.5, 0.5);
    switch (direction) {
    case Direction::Left:
        break;
    case Direction::Right:
        turn.rotate(180);
        break;
    case Direction::Up:
        // In y-down coordinates a 90-degree turn takes the left tip (0, 0.5) to (0.5, 0), the top
        // edge, so Up is +90 and Down is -90.
        turn.rotate(90);
        break;
    case Direction::Down:
        turn.rotate(-90);
        break;
    }
    turn.translate(-0.5, -0.5);
    QTransform fit;
    fit.translate(box.left(), box.top());
    fit.scale(box.width(), box.height());
    // turn * fit turns first and scales after, so an Up or Down arrow still fills a box that is
    // not square, such as the 9 x 12 box of the folder icons.
    return (turn * fit).map(unit);
}

void drawArrow(QPainter &p, const QRectF &box, Direction direction, const QColor &light, const QColor &deep,
    const QColor &edge)
{
    // The fill runs from light at the top of the box to deep at the bottom, whatever way the arrow
    // points.
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0.0, light);
    shade.setColorAt(1.0, deep);
    p.setBrush(shade);
    p.setPen(QPen(edge, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(arrowPolygon(box, direction));
}

void drawYellowArrow(QPainter &p, const QRectF &box, Direction direction)
{
    drawArrow(p, box, direction, QColor(255, 238, 100), QColor(240, 185, 0), arrowEdge);
}

void drawGreenArrow(QPainter &p, const QRectF &box, Direction direction)
{
    drawArrow(p, box, direction, QColor(120, 220, 90), QColor(30, 150, 40), QColor(20, 90, 20));
}

// Sheet of paper whose top right corner of size fold is turned down.
void drawPage(QPainter &p, const QRectF &page, double fold, const QColor &paper)
{
    QPainterPath sheet;
    sheet.moveTo(page.topLeft());
    // The outline cuts the top-right corner diagonally, fold pixels along each side.
    sheet.lineTo(page.right() - fold, page.top());
    sheet.lineTo(page.right(), page.top() + fold);
    sheet.lineTo(page.bottomRight());
    sheet.lineTo(page.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(pageEdge, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(paper);
    p.drawPath(sheet);

    // The folded-over triangle is drawn last, with the pen left set by the sheet.
    QPolygonF corner { { page.right() - fold, page.top() }, { page.right() - fold, page.top() + fold },
        { page.right(), page.top() + fold } };
    p.setBrush(QColor(205, 205, 210));
    p.drawPolygon(corner);
}

// Faint ruled lines across a page, from top to bottom with the given spacing.
void drawRules(QPainter &p, double left, double right, double top, double bottom, double spacing)
{
    p.setPen(QPen(QColor(150, 160, 190), 1.0));
    // The bottom is included: top 8.5, bottom 20.5 and spacing 3 give five lines, at 8.5, 11.5,
    // 14.5, 17.5 and 20.5.
    for (double y = top; y <= bottom; y += spacing)
        p.drawLine(QPointF(left, y), QPointF(right, y));
}

// Back of a folder with its tab, in box.
void drawFolderBack(QPainter &p, const QRectF &box)
{
    // The tab spans 38% of the width, 6.84 pixels for an 18-wide folder, and then steps down by 2
    // pixels to the back's top edge.
    const double tab = box.width() * 0.38;
    QPainterPath back;
    back.moveTo(box.left(), box.bottom());
    back.lineTo(box.left(), box.top() + 1);
    back.lineTo(box.left() + 1, box.top());
    back.lineTo(box.left() + tab, box.top());
    back.lineTo(box.left() + tab + 2, box.top() + 2);
    back.lineTo(box.right(), box.top() + 2);
    back.lineTo(box.right(), box.bottom());
    back.closeSubpath();
    p.setPen(QPen(folderEdge, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(225, 170, 35));
    p.drawPath(back);
}

void drawClosedFolder(QPainter &p, const QRectF &box)
{
    drawFolderBack(p, box);
    // The front sits 5 pixels below the back's top so that the tab shows; it keeps the folder pen
    // set by drawFolderBack.
    const QRectF front(box.left(), box.top() + 5, box.width(), box.height() - 5);
    QLinearGradient shade(front.topLeft(), front.bottomLeft());
    shade.setColorAt(0.0, QColor(255, 225, 95));
    shade.setColorAt(1.0, QColor(245, 195, 45));
    p.setBrush(shade);
    p.drawRect(front);
}

// Lens and handle of a magnifying glass; the lens is centred on centre.
void drawMagnifier(QPainter &p, const QPointF &centre, double radius, double handle)
{
    // reach = radius times the square root of one half puts the handle's start on the rim at 45
    // degrees down and to the right; for radius 5.5 that is 3.89 pixels along each axis.
    const double reach = radius * std::sqrt(0.5);
    const QPointF rim(centre.x() + reach, centre.y() + reach);
    p.setPen(QPen(QColor(60, 40, 30), 3.6, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn before the lens, so the translucent lens lies over its inner end.
    p.drawLine(rim, rim + QPointF(handle, handle));
    p.setPen(QPen(outlineDark, 2.0));
    p.setBrush(QColor(235, 245, 255, 170));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // QPainter counts arc angles in sixteenths of a degree: the glint runs from 100 to 170
    // degrees, along the upper left of the lens, 2.2 pixels inside it.
    p.drawArc(
        QRectF(centre.x() - radius + 2.2, centre.y() - radius + 2.2, 2 * radius - 4.4, 2 * radius - 4.4),
        100 * 16, 70 * 16);
}

// Red and cyan in the four quarters of rect: red top left and bottom right.
void fillQuarters(QPainter &p, const QRect &rect, const QColor &first, const QColor &second)
{
    // The right and bottom parts take whatever is left over, so odd sizes leave no gap: a width of
    // 25 splits into 12 and 13.
    const int w = rect.width() / 2;
    const int h = rect.height() / 2;
    p.fillRect(QRect(rect.left(), rect.top(), w, h), first);
    p.fillRect(QRect(rect.left() + w, rect.top(), rect.width() - w, h), second);
    p.fillRect(QRect(rect.left(), rect.top() + h, w, rect.height() - h), second);
    p.fillRect(QRect(rect.left() + w, rect.top() + h, rect.width() - w, rect.height() - h), first);
}

// Thin dark edge just inside the whole icon, so flat colour icons keep their
// shape on any toolbar colour.
void drawEdge(QPainter &p)
{
    // Half-pixel offsets centre the one-pixel pen on the outermost row and column: for 24 pixels
    // the rectangle runs from 0.5 to 23.5.
    const QRectF all(0.5, 0.5, p.device()->width() - 1.0, p.device()->height() - 1.0);
    p.setPen(QPen(outlineDark, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all);
}

// Two colours side by side, each over one half of the icon.
void drawHalves(QPainter &p, const QColor &left, const QColor &right)
{
    const int w = p.device()->width();
    const int h = p.device()->height();
    p.fillRect(QRect(0, 0, w / 2, h), left);
    // As in fillQuarters, the right half takes w - w / 2 so that an odd width is fully covered.
    p.fillRect(QRect(w / 2, 0, w - w / 2, h), right);
    drawEdge(p);
}

// A dark letter over the speckled red and cyan ground.
void drawEyeLetter(QPainter &p, char letter, quint32 seed)
{
    const QSize size(p.device()->width(), p.device()->height());
    p.drawImage(0, 0, speckledPair(size, seed));
    drawEdge(p);
    // A fixed 11 x 15 box, placed for the 24-pixel icons that use this function.
    const QRectF box(6.5, 4.5, 11, 15);
    p.setRenderHint(QPainter::Antialiasing);
    // A wide, half-transparent white stroke under the narrow dark one leaves a light rim that
    // keeps the letter readable on the speckles.
    strokeLetter(p, letter, box, 5.2, QColor(255, 255, 255, 120));
    strokeLetter(p, letter, box, 3.0, letterDark);
}

// Arrow inside an orange square frame: steps between the images of one file.
void drawFramedArrow(QPainter &p, Direction direction)
{
    p.setPen(QPen(frameOrange, 3.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(255, 245, 225, 150));
    // The 27-pixel frame starts half a pixel in, placing a 3-pixel pen inside the 32-pixel icons
    // this is used for.
    p.drawRect(QRectF(2.5, 2.5, 27, 27));
    drawYellowArrow(p, QRectF(6.5, 9.5, 19, 13), direction);
}

// Circular arrow on a circle around centre, from start through span degrees
// (positive: counter-clockwise, as QPainter counts angles), with its head at
// the end.
void drawCurvedArrow(QPainter &p, const QPointF &centre, double radius, double start, double span)
{
    const QColor colour(35, 95, 190);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    // arcMoveTo starts the path on the circle at start, so no line is drawn in from the centre.
    arc.arcMoveTo(circle, start);
    arc.arcTo(circle, start, span);
    p.strokePath(arc, QPen(colour, 3.0, Qt::SolidLine, Qt::FlatCap));

    // The end angle in radians; sine is subtracted because QPainter angles run counter-clockwise
    // while y grows downwards.
    const double end = (start + span) * M_PI / 180.0;
    const QPointF tip0(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
    const double sign = span > 0 ? 1.0 : -1.0;
    // The unit tangent in the direction of travel, reversed for a negative span: Undo (start 0,
    // span 165) ends at 165 degrees with its tip at about (6.24, 12.19).
    const QPointF ahead(-std::sin(end) * sign, -std::cos(end) * sign);
    const QPointF across(-ahead.y(), ahead.x());
    // The head is a triangle whose point lies 4.5 pixels ahead of the arc's end, with its base 4.5
    // pixels to either side of it.
    const QPolygonF head { tip0 + ahead * 4.5, tip0 + across * 4.5, tip0 - across * 4.5 };
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

// Letters P, D and F in a 3 x 5 pixel font, for the few pixels of the PDF band.
void drawPdfLetters(QPainter &p, int left, int top, const QColor &colour)
{
    // Each glyph is five rows of three cells, and '#' marks a pixel that is set.
    static const char *const glyphs[3][5] = {
        { "###", "#.#", "###", "#..", "#.." },
        { "##.", "#.#", "#.#", "#.#", "##." },
        { "###", "#..", "##.", "#..", "#.." },
    };
    for (int g = 0; g < 3; ++g) {
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (glyphs[g][row][col] == '#')
                    p.fillRect(QRect(left + g * 4 + col, top + row, 1, 1), colour);
            }
        }
    }
}

// Red/cyan glasses: the program's own icon. Drawn in a 32 x 32 frame and
// scaled to the device.
void drawGlasses(QPainter &p)
{
    // The frame is designed 32 units wide, so the 16-pixel icon scales it by 0.5 and the 32-pixel
    // icon draws it at 1.
    const double scale = p.device()->width() / 32.0;
    p.scale(scale, scale);
    const QPen frame(QColor(25, 25, 30), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(frame);
    p.drawLine(QPointF(3, 12), QPointF(1.5, 7));
    p.drawLine(QPointF(29, 12), QPointF(30.5, 7));
    p.setBrush(QColor(230, 30, 30));
    p.drawRoundedRect(QRectF(2, 11, 12, 11), 3, 3);
    p.setBrush(QColor(0, 200, 225));
    p.drawRoundedRect(QRectF(18, 11, 12, 11), 3, 3);
    QPainterPath bridge;
    bridge.moveTo(14, 14);
    bridge.quadTo(16, 11, 18, 14);
    // The bridge is stroked with the frame pen, since a fill would close the curve.
    p.strokePath(bridge, frame);
}

// --- the icons the viewer shows ---------------------------------------------

void drawMenu(QPainter &p)
{
    drawPage(p, QRectF(2.5, 1.5, 19, 21), 5, QColor(255, 250, 215));
    drawRules(p, 4.5, 19.5, 8.5, 20.5, 3);
    const QRectF box(6.5, 7.5, 11, 11);
    // The same M is stroked twice, wide in red and narrow in cyan over it, so that a red rim
    // remains around a cyan core.
    strokeLetter(p, 'M', box, 4.4, QColor(225, 20, 20));
    strokeLetter(p, 'M', box, 2.0, QColor(0, 235, 255));
}

void drawFileOpen(QPainter &p)
{
    drawFolderBack(p, QRectF(1.5, 3.5, 18, 17));
    // A sheet sticking out of the open folder.
    p.setPen(QPen(pageEdge, 1.0));
    p.setBrush(Qt::white);
    // The sheet is drawn after the back and before the flap, so the flap hides its lower part.
    p.drawRect(QRectF(4.5, 6.5, 13, 8));
    QPolygonF flap { { 1.5, 20.5 }, { 6.0, 10.5 }, { 23.0, 10.5 }, { 19.5, 20.5 } };
    QLinearGradient shade(QPointF(0, 10), QPointF(0, 21));
    shade.setColorAt(0.0, QColor(255, 230, 110));
    shade.setColorAt(1.0, QColor(245, 195, 40));
    p.setPen(QPen(folderEdge, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(shade);
    p.drawPolygon(flap);
}

void drawPrevious(QPainter &p) { drawYellowArrow(p, QRectF(3.5, 7.5, 25, 17), Direction::Left); }

void drawNext(QPainter &p) { drawYellowArrow(p, QRectF(3.5, 7.5, 25, 17), Direction::Right); }

void drawFit(QPainter &p)
{
    // Antialiasing is switched off for the integer quarter fills and switched on again for the
    // round magnifier.
    p.setRenderHint(QPainter::Antialiasing, false);
    fillQuarters(p, QRect(0, 0, 24, 24), speckleRed, speckleCyan);
    drawEdge(p);
    p.setRenderHint(QPainter::Antialiasing);
    drawMagnifier(p, QPointF(10, 10), 5.5, 6.5);
}

void drawFilePrint(QPainter &p)
{
    p.setPen(QPen(pageEdge, 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 11, 9));
    QLinearGradient body(QPointF(0, 9), QPointF(0, 19));
    body.setColorAt(0.0, QColor(210, 210, 215));
    body.setColorAt(1.0, QColor(130, 130, 140));
    p.setPen(QPen(QColor(60, 60, 65), 1.0));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1.5, 9.5, 21, 9), 2, 2);
    p.setBrush(QColor(40, 40, 45));
    // The paper slot, then the green lamp without an outline; the lower sheet drawn last covers
    // the slot's bottom.
    p.drawRect(QRectF(5.5, 15.5, 13, 2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 200, 60));
    p.drawEllipse(QPointF(19, 12.5), 1.3, 1.3);
    p.setPen(QPen(pageEdge, 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 16.5, 11, 6));
    p.setPen(QPen(QColor(120, 120, 130), 1.0));
    p.drawLine(QPointF(8.5, 19.5), QPointF(15.5, 19.5));
}

void drawAna00(QPainter &p) { drawHalves(p, dullRed, dullCyan); }

void drawAna01(QPainter &p) { drawHalves(p, pureRed, pureCyan); }

void drawJpgL(QPainter &p) { drawEyeLetter(p, 'L', 11); }

void drawJpgR(QPainter &p) { drawEyeLetter(p, 'R', 12); }

void drawAna02(QPainter &p)
{
    const QColor bands[4] = { speckleRed, QColor(85, 85, 90), QColor(185, 185, 190), speckleCyan };
    // Four bands of 6 pixels each cover the 24-pixel width exactly.
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRect(i * 6, 0, 6, 24), bands[i]);
    drawEdge(p);
}

void drawAna03(QPainter &p)
{
    // Rows alternate in pairs: y 0 and 1 are red, y 2 and 3 cyan, and so on.
    auto stripe = [](int, int y) { return (y / 2) % 2 == 0 ? speckleRed : speckleCyan; };
    p.drawImage(0, 0, speckled(QSize(24, 24), stripe, 13));
    drawEdge(p);
}

void drawAna04(QPainter &p)
{
    // Red where x and y are on the same side of 12, top left and bottom right, and cyan elsewhere.
    auto check = [](int x, int y) { return (x < 12) == (y < 12) ? speckleRed : speckleCyan; };
    p.drawImage(0, 0, speckled(QSize(24, 24), check, 14));
    drawEdge(p);
}

void drawJpgSbs(QPainter &p)
{
    const int lefts[2] = { 0, 13 };
    const char letters[2] = { 'L', 'R' };
    for (int i = 0; i < 2; ++i) {
        // Each eye gets its own seed, 20 and 21, so the two small grounds differ.
        p.drawImage(lefts[i], 1, speckledPair(QSize(11, 11), 20 + i));
        p.setPen(QPen(outlineDark, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(lefts[i] + 0.5, 1.5, 10, 10));
        strokeLetter(p, letters[i], QRectF(lefts[i] + 2.5, 14.5, 6, 8), 2.0, letterDark);
    }
}

void drawPreviousPix(QPainter &p) { drawFramedArrow(p, Direction::Left); }

void drawNextPix(QPainter &p) { drawFramedArrow(p, Direction::Right); }

void drawJpgAll(QPainter &p) { drawEyeLetter(p, 'A', 15); }

void drawInfo(QPainter &p) { drawPage(p, QRectF(4.5, 1.5, 15, 21), 6, Qt::white); }

// --- further images in the resource tree -------------------------------------

void drawZoomIn(QPainter &p)
{
    drawMagnifier(p, QPointF(10, 10), 7, 5.5);
    p.setPen(QPen(outlineDark, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
    p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
}

void drawZoomOut(QPainter &p)
{
    drawMagnifier(p, QPointF(10, 10), 7, 5.5);
    p.setPen(QPen(outlineDark, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
}

void drawAna05(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(speckleRed);
    // The diagonal from top right to bottom left splits the icon into a red upper-left and a cyan
    // lower-right triangle.
    p.drawPolygon(QPolygonF { { 0, 0 }, { 24, 0 }, { 0, 24 } });
    p.setBrush(speckleCyan);
    p.drawPolygon(QPolygonF { { 24, 0 }, { 24, 24 }, { 0, 24 } });
    drawEdge(p);
}

void drawFileSave(QPainter &p)
{
    p.setPen(QPen(QColor(20, 35, 80), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(QColor(55, 90, 175));
    p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 1.5, 1.5);
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(6.5, 2.5, 11, 7));
    p.setBrush(QColor(55, 90, 175));
    p.drawRect(QRectF(13.5, 3.5, 2, 5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 12.5, 13, 9));
    p.setPen(QPen(QColor(150, 160, 190), 1.0));
    p.drawLine(QPointF(7.5, 15.5), QPointF(16.5, 15.5));
    p.drawLine(QPointF(7.5, 18.5), QPointF(16.5, 18.5));
}

void drawDirDown(QPainter &p)
{
    drawClosedFolder(p, QRectF(1.5, 4.5, 21, 16));
    drawGreenArrow(p, QRectF(7.5, 8.5, 9, 12), Direction::Down);
}

void drawDirUp(QPainter &p)
{
    drawClosedFolder(p, QRectF(1.5, 4.5, 21, 16));
    drawGreenArrow(p, QRectF(7.5, 8.5, 9, 12), Direction::Up);
}

// Redo starts on the left side of the circle and turns clockwise by 165 degrees, so its head ends
// up at the upper right.
void drawEditRedo(QPainter &p) { drawCurvedArrow(p, QPointF(11, 14), 7, 180, -165); }

void drawEditUndo(QPainter &p) { drawCurvedArrow(p, QPointF(13, 14), 7, 0, 165); }

void drawEditCut(QPainter &p)
{
    p.setPen(QPen(QColor(90, 90, 100), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 14.5), QPointF(16.5, 2.5));
    p.drawLine(QPointF(15, 14.5), QPointF(7.5, 2.5));
    p.setPen(QPen(QColor(190, 30, 30), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(7, 18), 3.5, 3.5);
    p.drawEllipse(QPointF(17, 18), 3.5, 3.5);
    p.setPen(Qt::NoPen);
    p.setBrush(outlineDark);
    // A filled dot where the two blades cross, drawn last so it lies above them.
    p.drawEllipse(QPointF(12, 9.8), 1.2, 1.2);
}

void drawEditCopy(QPainter &p)
{
    drawPage(p, QRectF(2.5, 1.5, 12, 15), 4, Qt::white);
    // The second page overlaps the first and is the only one that gets ruled lines.
    drawPage(p, QRectF(8.5, 7.5, 13, 15), 4, Qt::white);
    drawRules(p, 10.5, 19.5, 13.5, 20.5, 3);
}

void drawEditPaste(QPainter &p)
{
    p.setPen(QPen(QColor(90, 55, 20), 1.0));
    p.setBrush(QColor(185, 125, 60));
    p.drawRoundedRect(QRectF(2.5, 3.5, 16, 19), 1.5, 1.5);
    p.setPen(QPen(QColor(70, 70, 80), 1.0));
    p.setBrush(QColor(190, 195, 205));
    p.drawRoundedRect(QRectF(6.5, 1.5, 8, 4), 1, 1);
    drawPage(p, QRectF(9.5, 8.5, 12, 14), 4, Qt::white);
    drawRules(p, 11.5, 19.5, 14.5, 20.5, 3);
}

void drawExportPdf(QPainter &p)
{
    drawPage(p, QRectF(4.5, 1.5, 15, 21), 5, Qt::white);
    // Without antialiasing the band and the one-pixel letters fall on whole pixels; the letters
    // start at (5, 13), inside the band that spans rows 11 to 18.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(2, 11, 17, 8), QColor(200, 25, 30));
    drawPdfLetters(p, 5, 13, Qt::white);
}

void drawRedCyanBackground(QPainter &p)
{
    // The one 64-pixel image of the table; it uses the whole device size.
    p.drawImage(0, 0, speckledPair(QSize(p.device()->width(), p.device()->height()), 64));
}

struct Icon
{
    // The file name written into the output folder.
    const char *name;
    // The side of the square image in pixels.
    int size;
    void (*draw)(QPainter &);
};

// Files are written in this order; a failure stops the run, and the files written before it stay
// on disk.
const Icon icons[] = {
    { "menu.png", 24, drawMenu },
    { "fileopen.png", 24, drawFileOpen },
    { "previous.png", 32, drawPrevious },
    { "next.png", 32, drawNext },
    { "fit.png", 24, drawFit },
    { "fileprint.png", 24, drawFilePrint },
    { "ana00.png", 24, drawAna00 },
    { "ana01.png", 24, drawAna01 },
    { "jpg_l.png", 24, drawJpgL },
    { "jpg_r.png", 24, drawJpgR },
    { "ana02.png", 24, drawAna02 },
    { "ana03.png", 24, drawAna03 },
    { "ana04.png", 24, drawAna04 },
    { "jpg_sbs.png", 24, drawJpgSbs },
    { "previousPix.png", 32, drawPreviousPix },
    { "jpg_all.png", 24, drawJpgAll },
    { "nextPix.png", 32, drawNextPix },
    { "info.png", 24, drawInfo },
    { "zoomin.png", 24, drawZoomIn },
    { "zoomout.png", 24, drawZoomOut },
    { "ana05.png", 24, drawAna05 },
    { "bix-viewer_16x16.png", 16, drawGlasses },
    { "bix-viewer_32x32.png", 32, drawGlasses },
    { "filesave.png", 24, drawFileSave },
    { "dirdown.png", 24, drawDirDown },
    { "dirup.png", 24, drawDirUp },
    { "editredo.png", 24, drawEditRedo },
    { "editundo.png", 24, drawEditUndo },
    { "editcut.png", 24, drawEditCut },
    { "editcopy.png", 24, drawEditCopy },
    { "editpaste.png", 24, drawEditPaste },
    { "exportpdf.png", 24, drawExportPdf },
    { "Red-Cyan-Background.png", 64, drawRedCyanBackground },
};

} // namespace

int main(int argc, char *argv[])
{
    // A QGuiApplication must exist before QCoreApplication::arguments() can be read.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    // Exactly one argument beyond the program name is accepted; a wrong count returns 2, and I/O
    // errors return 1.
    if (args.size() != 2) {
        err << "usage: make_icons <output folder>\n";
        return 2;
    }
    QDir folder(args.at(1));
    // mkpath creates the folder and any missing parents, and also succeeds when the folder already
    // exists.
    if (!folder.mkpath(".")) {
        err << "cannot create " << folder.path() << '\n';
        return 1;
    }
    for (const Icon &icon : icons) {
        // Painting is done into a premultiplied image, which QPainter draws into directly.
        QImage image(icon.size, icon.size, QImage::Format_ARGB32_Premultiplied);
        // The transparent start leaves every pixel that an icon does not paint clear in the PNG.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        icon.draw(painter);
        // The painter has to finish before the image is converted and saved.
        painter.end();
        const QString path = folder.filePath(QString::fromLatin1(icon.name));
        // The image is converted to plain ARGB32 before it is saved as PNG.
        if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            err << "cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
