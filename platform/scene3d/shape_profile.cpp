/*
 * Converts between profile text lines of the form "first;second", number pairs and scene nodes,
 * and reads and writes profile files. ParseProfileLine splits a line at its first ';' and reads
 * each side with ReadDecimalText; ProfileLine writes a pair back with a chosen decimal mark.
 * ProfileNode places a pair in the plane a solid uses, and PointOfNode reverses it for nodes in
 * that plane. ParseProfileFile keeps the parsable lines, records the numbers of the others for
 * SkippedLinesMessage, and throws ProfileFileError past the byte or point limits.
 */
#include "platform/scene3d/shape_profile.h"

#include "platform/scene3d/decimal_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace orlanda::scene3d {

std::optional<double> ParseProfileNumber(const QString& text)
{
    return ReadDecimalText(text);
}

// Negative zero, NaN and infinities are written as 0.
QString FormatProfileNumber(float value, QChar decimalMark)
{
    if (value == 0.0f || !std::isfinite(value))
        value = 0.0f; // no "-0"; a profile holds finite numbers only
    // The shortest digits that give the float back, then written in the general format.
    char digits[32];
    // Going through the shortest float digits writes 0.1f as "0.1", not the 0.100000001490116 its
    // exact binary value would print at 15 digits. If to_chars fails, the float's own value is
    // used.
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    double shortest = value;
    if (written.ec == std::errc())
        std::from_chars(digits, written.ptr, shortest);
    QString text = QString::number(shortest, 'g', 15);
    if (decimalMark != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalMark);
    return text;
}

// Only the first ';' splits; a line without one is rejected before any number is read.
std::optional<ProfilePoint> ParseProfileLine(const QString& line)
{
    const qsizetype separator = line.indexOf(QLatin1Char(';'));
    if (separator < 0)
        return std::nullopt;
    const std::optional<double> first = ParseProfileNumber(line.left(separator));
    const std::optional<double> second = ParseProfileNumber(line.mid(separator + 1));
    if (!first || !second)
        return std::nullopt;
    return ProfilePoint{*first, *second};
}

QString ProfileLine(float first, float second, QChar decimalMark)
{
    return FormatProfileNumber(first, decimalMark) + QLatin1Char(';') +
           FormatProfileNumber(second, decimalMark);
}

QVector3D ProfileNode(ProfileSolid solid, const ProfilePoint& point)
{
    const float a = float(point.first);
    const float b = float(point.second);
    switch (solid) {
    case ProfileSolid::Extrusion:
        return {a, b, 0.0f};
    case ProfileSolid::Pipe:
        return {b, 0.0f, a};
    case ProfileSolid::Revolution:
        break;
    }
    return {0.0f, b, a};
}

ProfilePoint PointOfNode(ProfileSolid solid, const QVector3D& node)
{
    switch (solid) {
    case ProfileSolid::Extrusion:
        return {node.x(), node.y()};
    case ProfileSolid::Pipe:
        return {node.z(), node.x()};
    case ProfileSolid::Revolution:
        break;
    }
    return {node.z(), node.y()};
}

std::vector<QVector3D> ProfileNodes(ProfileSolid solid, const QStringList& profile)
{
    std::vector<QVector3D> nodes;
    nodes.reserve(size_t(profile.size()));
    for (const QString& line : profile) {
        if (const std::optional<ProfilePoint> point = ParseProfileLine(line))
            nodes.push_back(ProfileNode(solid, *point));
    }
    return nodes;
}

// For example, a slider of 250 gives an extrusion height of 1, 180 a pipe radius of 0.5, and a
// revolution takes the value as its angle unchanged.
float SliderParameter(ProfileSolid solid, int slider)
{
    switch (solid) {
    case ProfileSolid::Extrusion:
        return float(slider) / 250.0f;
    case ProfileSolid::Pipe:
        return float(slider) / 360.0f;
    case ProfileSolid::Revolution:
        break;
    }
    return float(slider);
}

QString ProfileFileTooLargeMessage()
{
    return QStringLiteral("The profile file is larger than 1 MiB and was not loaded.");
}

QString ProfileFileTooManyPointsMessage()
{
    return QStringLiteral("The profile file holds more than %1 points and was not loaded.")
        .arg(kMaxProfileFilePoints);
}

// The byte limit is checked before decoding. Every line, empty ones included, advances lineNumber,
// so skipped-line numbers match a text editor's.
ProfileFileContent ParseProfileFile(const QByteArray& bytes)
{
    if (bytes.size() > kMaxProfileFileBytes)
        throw ProfileFileError(ProfileFileTooLargeMessage());
    ProfileFileContent content;
    const QString text = QString::fromUtf8(bytes);
    int lineNumber = 0;
    qsizetype start = 0;
    // The `<=` lets text after the last break, or an empty file, pass through once; a trailing
    // break ends the loop at the end check.
    while (start <= text.size()) {
        // Lines end in CR LF, LF or a lone CR.
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\n') &&
               text[end] != QLatin1Char('\r'))
            ++end;
        ++lineNumber;
        const QString line = text.mid(start, end - start).trimmed();
        if (!line.isEmpty()) {
            if (ParseProfileLine(line)) {
                // Only parsable lines count toward the point limit; the point past it throws and
                // discards everything read.
                if (content.lines.size() >= kMaxProfileFilePoints)
                    throw ProfileFileError(ProfileFileTooManyPointsMessage());
                content.lines.append(line);
            } else {
                content.badLines.push_back(lineNumber);
            }
        }
        if (end >= text.size())
            break;
        if (text[end] == QLatin1Char('\r') && end + 1 < text.size() &&
            text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return content;
}

// No lines give an empty string and one line a singular sentence. Up to ten are listed as "3, 5
// and 9"; beyond that, the first ten are followed by the remaining count, so twelve end in "10 and
// 2 more".
QString SkippedLinesMessage(const std::vector<int>& badLines)
{
    if (badLines.empty())
        return {};
    const QString what = QStringLiteral("not two numbers separated by \";\"");
    if (badLines.size() == 1)
        return QStringLiteral("Line %1 of the profile file is %2 and was skipped.")
            .arg(badLines.front())
            .arg(what);
    constexpr size_t kListed = 10;
    QStringList numbers;
    for (size_t i = 0; i < badLines.size() && i < kListed; ++i)
        numbers << QString::number(badLines[i]);
    QString list;
    if (badLines.size() <= kListed) {
        const QString last = numbers.takeLast();
        list = numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    } else {
        list = numbers.join(QStringLiteral(", ")) +
               QStringLiteral(" and %1 more").arg(badLines.size() - kListed);
    }
    return QStringLiteral("Lines %1 of the profile file are %2 and were skipped.").arg(list, what);
}

// Each line is written as stored and followed by CR LF, including the last one.
QByteArray FormatProfileFile(const QStringList& profile)
{
    QByteArray bytes;
    for (const QString& line : profile) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace orlanda::scene3d
