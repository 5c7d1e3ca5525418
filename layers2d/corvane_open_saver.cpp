#include "layers2d/corvane_open_saver.h"

#include "platform/archive/legacy_text.h"

namespace {

const QString kHeaderPrefix = QStringLiteral("OBJECT ");
const QString kClosing = QStringLiteral("END_OBJ");

bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}

} // namespace

bool TCorvaneOpenSaver::IsHeader(const QString& line)
{
    return line.startsWith(kHeaderPrefix);
}

bool TCorvaneOpenSaver::IsClosing(const QString& line)
{
    return line == kClosing;
}

void TCorvaneOpenSaver::AddObject(const QString& name)
{
    lines_.append(kHeaderPrefix + name);
    lines_.append(kClosing);
    indexed_ = false;
}

void TCorvaneOpenSaver::WriteValue(const QString& section, const QString& key, const QString& value)
{
    const QString header = kHeaderPrefix + section;
    int at = -1;
    if (cachedHeader_ >= 0 && cachedSection_.compare(section, Qt::CaseInsensitive) == 0) {
        at = cachedHeader_;
    } else {
        for (int i = 0; i < lines_.size(); ++i) {
            if (lines_[i].compare(header, Qt::CaseInsensitive) == 0) {
                at = i;
                break;
            }
        }
        if (at < 0)
            return;
        cachedSection_ = section;
        cachedHeader_ = at;
    }
    lines_.insert(at + 1, key + QLatin1Char('=') + value);
    indexed_ = false;
}

void TCorvaneOpenSaver::index() const
{
    if (indexed_)
        return;
    headers_.clear();
    ends_.clear();
    for (int i = 0; i < lines_.size(); ++i) {
        if (IsHeader(lines_[i]))
            headers_.push_back(i);
    }
    // Each section ends at the first "END_OBJ" after its header, even past other headers.
    int nextClosing = -1;
    ends_.assign(headers_.size(), -1);
    for (int h = int(headers_.size()) - 1, i = int(lines_.size()) - 1; h >= 0; --h) {
        for (; i > headers_[h]; --i) {
            if (IsClosing(lines_[i]))
                nextClosing = i;
        }
        ends_[h] = nextClosing;
    }
    indexed_ = true;
}

int TCorvaneOpenSaver::ObjectCount() const
{
    index();
    return int(headers_.size()) - 1;
}

int TCorvaneOpenSaver::LineCount(int section) const
{
    index();
    if (section < 0 || section >= int(headers_.size()) || ends_[section] < 0)
        return 0;
    return ends_[section] - headers_[section] - 1;
}

QString TCorvaneOpenSaver::GetLine(int section, int line) const
{
    if (line < 0 || line >= LineCount(section))
        return {};
    return lines_[headers_[section] + 1 + line];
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
    for (const QString& line : lines_)
        length += line.size() + 2;
    text.reserve(length);
    for (const QString& line : lines_) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return encodeLegacyText(text);
}

void TCorvaneOpenSaver::LoadFromBytes(const QByteArray& bytes)
{
    const QString text = decodeLegacyText(bytes);
    lines_.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines_.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines_.append(text.mid(start));
    cachedHeader_ = -1;
    cachedSection_.clear();
    indexed_ = false;
}
