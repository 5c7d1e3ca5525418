#pragma once

// The shape editor's profile: an ordered list of text lines "first;second", one per point,
// the only store of the points. The solids and the control line are rebuilt from it.
//
//   QStringList profile;
//   profile << ProfileLine(0.5f, -0.25f, QLatin1Char('.'));     // "0.5;-0.25"
//   ProfilePoint p = *ParseProfileLine(QStringLiteral("1,5;2")); // {1.5, 2}
//   QVector3D node = ProfileNode(ProfileSolid::Pipe, p);          // (2, 0, 1.5)

#include "platform/base/orlanda_error.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector3D>

#include <optional>
#include <vector>

namespace orlanda::scene3d {

struct ProfilePoint {
    double first = 0;
    double second = 0;
    bool operator==(const ProfilePoint&) const = default;
};

// The three solids a profile becomes.
enum class ProfileSolid { Revolution, Extrusion, Pipe };

// A number of a profile line: "," and "." both read as the decimal mark; blanks around it
// are allowed. Nothing for text that is not a finite number.
std::optional<double> ParseProfileNumber(const QString& text);
// General format, at most 15 significant digits, with the decimal mark given. Node
// coordinates are single precision, so a value is written by the shortest text that reads
// back as the same float (0.1f is "0.1", not "0.100000001490116").
QString FormatProfileNumber(float value, QChar decimalMark);

// The first number is the text before the first ";", the second the text after it.
std::optional<ProfilePoint> ParseProfileLine(const QString& line);
QString ProfileLine(float first, float second, QChar decimalMark);

// A profile point as a node of the solid, and back (the mapping read backwards).
QVector3D ProfileNode(ProfileSolid solid, const ProfilePoint& point);
ProfilePoint PointOfNode(ProfileSolid solid, const QVector3D& node);
// Every line of the profile as a node; the lines are expected to be points.
std::vector<QVector3D> ProfileNodes(ProfileSolid solid, const QStringList& profile);

// The solid's parameter the editor's slider (0..360) sets: the extrusion's height, the
// pipe's radius or the revolved solid's stop angle in degrees.
float SliderParameter(ProfileSolid solid, int slider);

// Profile files: one point per line, lines ending in CR LF, no header.
constexpr qint64 kMaxProfileFileBytes = 1 << 20;
constexpr int kMaxProfileFilePoints = 10000;

class ProfileFileError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

struct ProfileFileContent {
    QStringList lines;         // the points, as written in the file
    std::vector<int> badLines; // 1-based numbers of the lines skipped
};

// Reads the bytes of a profile file. Blank lines are passed over; a line that is not two
// numbers separated by ";" is skipped and its number kept. Throws ProfileFileError for more
// than kMaxProfileFileBytes bytes or more than kMaxProfileFilePoints points.
ProfileFileContent ParseProfileFile(const QByteArray& bytes);
// The message telling which lines were skipped; empty when none was.
QString SkippedLinesMessage(const std::vector<int>& badLines);
QByteArray FormatProfileFile(const QStringList& profile);

QString ProfileFileTooLargeMessage();
QString ProfileFileTooManyPointsMessage();

} // namespace orlanda::scene3d
