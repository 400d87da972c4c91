/*
 * Turns SVG path data into a QPainterPath, or into nothing if any part of it cannot be read. The
 * loop in parseSvgPath takes a command letter from Reader, or repeats the last one when a number
 * follows, and then reads the operands in order. The current point, the subpath's start and the
 * last control point carry over from one command to the next, as relative and smooth commands
 * build on them. Arcs go through arcTo, which appends them as curves.
 */
#include "theme/SvgPath.h"

#include <QLineF>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace {

// A cursor that only moves forward over text it does not own. A failed read may already have
// consumed characters, so the caller has to give up rather than try another reading.
class Reader
{
public:
    explicit Reader(QStringView data)
        : m_data(data)
    {
    }

    void skipSeparators()
    {
        while (m_at < m_data.size() && (m_data.at(m_at).isSpace() || m_data.at(m_at) == u','))
            ++m_at;
    }
    bool atEnd()
    {
        skipSeparators();
        return m_at >= m_data.size();
    }
    bool atCommand()
    {
        skipSeparators();
        return m_at < m_data.size() && m_data.at(m_at).isLetter();
    }
    // Call only after atCommand() has returned true: it neither skips separators nor checks for
    // the end.
    QChar command() { return m_data.at(m_at++); }

    // Takes the longest run that can be one number, as path data may leave out separators:
    // "1.5.5-2" reads as 1.5, .5 and -2.
    std::optional<double> number()
    {
        skipSeparators();
        const qsizetype start = m_at;
        if (m_at < m_data.size() && (m_data.at(m_at) == u'-' || m_data.at(m_at) == u'+'))
            ++m_at;
        bool dot = false;
        bool exponent = false;
        while (m_at < m_data.size()) {
            const QChar c = m_data.at(m_at);
            if (c.isDigit()) {
                ++m_at;
            } else if (c == u'.' && !dot && !exponent) {
                dot = true;
                ++m_at;
            } else if ((c == u'e' || c == u'E') && !exponent && m_at > start) {
                exponent = true;
                ++m_at;
                if (m_at < m_data.size() && (m_data.at(m_at) == u'-' || m_data.at(m_at) == u'+'))
                    ++m_at;
            } else {
                break;
            }
        }
        bool ok = false;
        // An empty run or a lone sign fails here, which is how a missing operand is noticed.
        const double value = m_data.sliced(start, m_at - start).toDouble(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }

    // An arc flag is one digit, which may run into the next number ("a1 1 0 01 2 2").
    std::optional<bool> flag()
    {
        skipSeparators();
        if (m_at >= m_data.size() || (m_data.at(m_at) != u'0' && m_data.at(m_at) != u'1'))
            return std::nullopt;
        return m_data.at(m_at++) == u'1';
    }

private:
    QStringView m_data;
    qsizetype m_at = 0;
};

// The endpoint form of an elliptical arc turned into the centre form, then drawn as
// Qt draws arcs: on an axis-aligned ellipse, rotated into place.
void arcTo(QPainterPath &path, QPointF from, double rx, double ry, double rotation, bool large, bool sweep,
           QPointF to)
{
    if (from == to)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    // Besides drawing the line, this keeps the divisions by the radii below from meeting zero.
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = rotation * std::numbers::pi / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
    // Half the chord, turned into the ellipse's own axes with the chord's middle as the origin:
    // the arc starts at (x1, y1) and ends at (-x1, -y1).
    const double x1 = cosPhi * dx + sinPhi * dy, y1 = -sinPhi * dx + cosPhi * dy;
    const double scale = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Radii too short to span the chord grow just enough: from (0,0) to (4,0) with radii of 1,
    // scale is 4 and both become 2.
    if (scale > 1) {
        rx *= std::sqrt(scale);
        ry *= std::sqrt(scale);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After such growth the numerator should be zero, and rounding may push it below; the square
    // root must not see that.
    double factor = std::sqrt(std::max(0.0, numerator / denominator));
    // Two ellipses pass through both ends, and the flags choose the centre. From (0,0) to (1,1)
    // with radii of 1, differing flags give the centre (0,1), equal ones (1,0).
    if (large == sweep)
        factor = -factor;
    const double cx1 = factor * rx * y1 / ry, cy1 = -factor * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y() + to.y()) / 2;

    // The signed angle from u to v, between -pi and pi.
    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double start = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // The sweep flag sets the direction, positive when it is on, so an angle of the wrong sign
    // goes the other way round: 90 degrees without sweep becomes -270.
    if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;

    // Drawn around the origin, then moved to the centre. Qt's angles run
    // counter-clockwise in degrees, on a y axis that grows downwards.
    QPainterPath arc;
    arc.moveTo(rx * std::cos(start), ry * std::sin(start));
    arc.arcTo(QRectF(-rx, -ry, 2 * rx, 2 * ry), -start * 180.0 / std::numbers::pi,
              -delta * 180.0 / std::numbers::pi);
    QTransform placement;
    // The call made last acts on the points first: the ellipse is turned about the origin, then
    // moved.
    placement.translate(cx, cy);
    placement.rotate(rotation);
    // Appended element by element: connectPath would turn a lone move before the arc
    // into a line from the previous subpath.
    const QPainterPath placed = placement.map(arc);
    // Element 0 is the arc's own move, and the path already stands there. A curve takes up three
    // elements, hence the extra step of two.
    for (int i = 1; i < placed.elementCount(); ++i) {
        const QPainterPath::Element element = placed.elementAt(i);
        if (element.isCurveTo() && i + 2 < placed.elementCount()) {
            path.cubicTo(element, placed.elementAt(i + 1), placed.elementAt(i + 2));
            i += 2;
        } else {
            path.lineTo(element);
        }
    }
}

} // namespace

std::optional<QPainterPath> parseSvgPath(QStringView data)
{
    Reader reader(data);
    QPainterPath path;
    QPointF current, subpathStart, lastControl;
    QChar previous;
    QChar command;
    while (!reader.atEnd()) {
        // Numbers without a letter repeat the last command, so "L1 1 2 2" draws two lines. Before
        // the first command and after a close there is nothing to repeat.
        if (reader.atCommand())
            command = reader.command();
        else if (command.isNull() || command == u'Z' || command == u'z')
            return std::nullopt;
        const bool relative = command.isLower();
        // Fixed for the whole command, so each point of a relative curve is measured from where
        // the curve starts, not from the point before it.
        const QPointF origin = relative ? current : QPointF();
        const auto point = [&]() -> std::optional<QPointF> {
            const auto x = reader.number();
            const auto y = x ? reader.number() : std::nullopt;
            return y ? std::optional(QPointF(*x, *y) + origin) : std::nullopt;
        };
        switch (command.toUpper().unicode()) {
        case u'M': {
            const auto to = point();
            if (!to)
                return std::nullopt;
            path.moveTo(*to);
            current = subpathStart = *to;
            // Further pairs after a move are lines.
            command = relative ? u'l' : u'L';
            break;
        }
        case u'L': {
            const auto to = point();
            if (!to)
                return std::nullopt;
            path.lineTo(*to);
            current = *to;
            break;
        }
        case u'H': {
            const auto x = reader.number();
            if (!x)
                return std::nullopt;
            // The other coordinate stays; for an absolute command the origin adds zero.
            current.setX(*x + origin.x());
            path.lineTo(current);
            break;
        }
        case u'V': {
            const auto y = reader.number();
            if (!y)
                return std::nullopt;
            current.setY(*y + origin.y());
            path.lineTo(current);
            break;
        }
        case u'C':
        case u'S': {
            std::optional<QPointF> first;
            if (command.toUpper() == u'C') {
                first = point();
            } else {
                // A smooth curve mirrors the last control point about the current point: (8,6)
                // about (10,10) gives (12,14). After another kind of command lastControl is out of
                // date, and the current point is used.
                const bool follows = previous.toUpper() == u'C' || previous.toUpper() == u'S';
                first = follows ? 2 * current - lastControl : current;
            }
            const auto second = first ? point() : std::nullopt;
            const auto to = second ? point() : std::nullopt;
            if (!to)
                return std::nullopt;
            path.cubicTo(*first, *second, *to);
            lastControl = *second;
            current = *to;
            break;
        }
        case u'Q':
        case u'T': {
            std::optional<QPointF> control;
            if (command.toUpper() == u'Q') {
                control = point();
            } else {
                const bool follows = previous.toUpper() == u'Q' || previous.toUpper() == u'T';
                control = follows ? 2 * current - lastControl : current;
            }
            const auto to = control ? point() : std::nullopt;
            if (!to)
                return std::nullopt;
            path.quadTo(*control, *to);
            // Stored even when it was mirrored, so a run of T commands keeps mirroring from one to
            // the next.
            lastControl = *control;
            current = *to;
            break;
        }
        case u'A': {
            const auto rx = reader.number();
            const auto ry = rx ? reader.number() : std::nullopt;
            const auto rotation = ry ? reader.number() : std::nullopt;
            // Read by flag(), since number() would take "01" as a single number.
            const auto large = rotation ? reader.flag() : std::nullopt;
            const auto sweep = large ? reader.flag() : std::nullopt;
            const auto to = sweep ? point() : std::nullopt;
            if (!to)
                return std::nullopt;
            arcTo(path, current, *rx, *ry, *rotation, *large, *sweep, *to);
            current = *to;
            break;
        }
        case u'Z':
            path.closeSubpath();
            // A relative command after the close counts from the subpath's start.
            current = subpathStart;
            break;
        default:
            return std::nullopt;
        }
        previous = command;
    }
    return path;
}
