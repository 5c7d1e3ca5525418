/*
 * Holds a description's text lines in one of two forms. As loaded, they are one string with a
 * start offset per line. Once editable, they are a QStringList, made the first time Lines() or a
 * change asks for it. Section reads go through an index of header positions and section ends that
 * is built on demand and dropped after every change. WriteValue remembers the last header it
 * found, so repeated writes to one section skip the search.
 */
#include "layers2d/corvane_open_saver.h"

#include "platform/archive/legacy_text.h"

namespace {

const QString kHeaderPrefix = QStringLiteral("OBJECT ");
const QString kClosing = QStringLiteral("END_OBJ");

bool isTrimmed(QChar c)
{
    // Spaces and every control character up to 0x20 count as trimmable.
    return c.unicode() <= 0x20;
}

} // namespace

bool TCorvaneOpenSaver::IsHeader(QStringView line)
{
    // The prefix is matched with case here, although WriteValue finds its header without regard to
    // case.
    return line.startsWith(kHeaderPrefix);
}

bool TCorvaneOpenSaver::IsClosing(QStringView line)
{
    return line == kClosing;
}

int TCorvaneOpenSaver::lineCount() const
{
    return loaded_ ? int(starts_.size()) : int(lines_.size());
}

QStringView TCorvaneOpenSaver::line(int i) const
{
    if (!loaded_)
        return lines_[i];
    const qsizetype begin = starts_[size_t(i)];
    qsizetype end = size_t(i) + 1 < starts_.size() ? starts_[size_t(i) + 1] : text_.size();
    // Drop the line's end: CR LF, LF or CR; a line never holds either character.
    if (end > begin && text_[end - 1] == QLatin1Char('\n'))
        --end;
    if (end > begin && text_[end - 1] == QLatin1Char('\r'))
        --end;
    return QStringView(text_).mid(begin, end - begin);
}

void TCorvaneOpenSaver::makeEditable() const
{
    // Already in list form, nothing changes. The members it rewrites are mutable, so const readers
    // can call it.
    if (!loaded_)
        return;
    QStringList lines;
    lines.reserve(lineCount());
    for (int i = 0; i < lineCount(); ++i)
        lines.append(line(i).toString());
    lines_ = std::move(lines);
    text_.clear();
    starts_ = {};
    loaded_ = false;
}

const QStringList& TCorvaneOpenSaver::Lines() const
{
    makeEditable();
    return lines_;
}

void TCorvaneOpenSaver::AddObject(const QString& name)
{
    makeEditable();
    lines_.append(kHeaderPrefix + name);
    lines_.append(kClosing);
    indexed_ = false;
}

void TCorvaneOpenSaver::WriteValue(const QString& section, const QString& key, const QString& value)
{
    makeEditable();
    const QString header = kHeaderPrefix + section;
    int at = -1;
    // Insertion always goes below the header, so a cached header index stays correct for later
    // writes to the same section.
    if (cachedHeader_ >= 0 && cachedSection_.compare(section, Qt::CaseInsensitive) == 0) {
        at = cachedHeader_;
    } else {
        // Lines of another length never match, and most lines are key lines: a project of
        // thousands of layers would otherwise compare every line for every new section.
        for (int i = 0; i < lines_.size(); ++i) {
            // Comparing sizes first means most key lines are rejected without a text comparison.
            if (lines_[i].size() == header.size() &&
                lines_[i].compare(header, Qt::CaseInsensitive) == 0) {
                at = i;
                break;
            }
        }
        if (at < 0)
            return;
        cachedSection_ = section;
        cachedHeader_ = at;
    }
    // Each key goes directly under the header: writing "pw" then "ph" leaves "ph" above "pw".
    lines_.insert(at + 1, key + QLatin1Char('=') + value);
    indexed_ = false;
}

void TCorvaneOpenSaver::index() const
{
    if (indexed_)
        return;
    headers_.clear();
    ends_.clear();
    for (int i = 0; i < lineCount(); ++i) {
        if (IsHeader(line(i)))
            headers_.push_back(i);
    }
    // Each section ends at the first "END_OBJ" after its header, even past other headers.
    int nextClosing = -1;
    ends_.assign(headers_.size(), -1);
    for (int h = int(headers_.size()) - 1, i = lineCount() - 1; h >= 0; --h) {
        for (; i > headers_[h]; --i) {
            if (IsClosing(line(i)))
                nextClosing = i;
        }
        ends_[h] = nextClosing;
    }
    indexed_ = true;
}

int TCorvaneOpenSaver::ObjectCount() const
{
    index();
    // Two headers give 1, and none gives -1.
    return int(headers_.size()) - 1;
}

int TCorvaneOpenSaver::LineCount(int section) const
{
    index();
    if (section < 0 || section >= int(headers_.size()) || ends_[section] < 0)
        return 0;
    return ends_[section] - headers_[section] - 1;
}

QString TCorvaneOpenSaver::GetLine(int section, int at) const
{
    if (at < 0 || at >= LineCount(section))
        return {};
    // LineCount has already built the index, so headers_ is current here.
    return line(headers_[size_t(section)] + 1 + at).toString();
}

QString TCorvaneOpenSaver::KeyOf(const QString& line)
{
    const qsizetype at = line.indexOf(QLatin1Char('='));
    return at < 0 ? QString() : line.left(at);
}

QString TCorvaneOpenSaver::ValueOf(const QString& line)
{
    const qsizetype at = line.indexOf(QLatin1Char('='));
    if (at < 0)
        return {};
    qsizetype begin = at + 1;
    qsizetype end = line.size();
    while (begin < end && isTrimmed(line[begin]))
        ++begin;
    while (end > begin && isTrimmed(line[end - 1]))
        --end;
    return line.mid(begin, end - begin);
}

QByteArray TCorvaneOpenSaver::SaveToBytes() const
{
    QString text;
    qsizetype length = 0;
    // Each line is counted with its two-character CR LF, so the text is allocated once.
    for (int i = 0; i < lineCount(); ++i)
        length += line(i).size() + 2;
    text.reserve(length);
    for (int i = 0; i < lineCount(); ++i) {
        text += line(i);
        text += QLatin1String("\r\n");
    }
    return encodeLegacyText(text);
}

void TCorvaneOpenSaver::LoadFromBytes(const QByteArray& bytes)
{
    // The size is checked before decoding, so an overlong text costs no decoding or line scan.
    if (bytes.size() > kMaxDescriptionBytes)
        throw EDescriptionTooLong(
            QStringLiteral("The layer description is %1 bytes long; at most %2 are accepted.")
                .arg(bytes.size())
                .arg(kMaxDescriptionBytes));
    QString text = decodeLegacyText(bytes);
    std::vector<qint32> starts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            starts.push_back(qint32(start));
            // CR followed by LF is one line end, not two.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // Text after the last line end becomes a final line. Text that ends in a line end adds no
    // empty line, and an empty text gives none.
    if (start < text.size())
        starts.push_back(qint32(start));
    lines_.clear();
    text_ = std::move(text);
    starts_ = std::move(starts);
    loaded_ = true;
    // The cached header and the index refer to the old lines, so both are reset.
    cachedHeader_ = -1;
    cachedSection_.clear();
    indexed_ = false;
}
