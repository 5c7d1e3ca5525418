/*
 * Tests the line store for sectioned text. A section opens with an "OBJECT <name>" line and closes
 * at "END_OBJ", each key sits on a "key=value" line, and saved bytes put CRLF after every line.
 * Sections are indexed from the header to the next closing line, and ObjectCount, LineCount and
 * GetLine all use that index. The tests check text built with AddObject and WriteValue, text
 * loaded from bytes, and loaded text that is then edited.
 */
#include "layers2d/corvane_open_saver.h"

#include <gtest/gtest.h>

TEST(CorvaneOpenSaver, InsertsKeysAfterTheFirstMatchingHeader)
{
    TCorvaneOpenSaver store;
    store.AddObject("First");
    store.AddObject("Second");
    store.WriteValue("first", "a", "1"); // header found without regard to case
    // Each write lands right after its section's header, so b=2 ends up above the earlier a=1.
    store.WriteValue("First", "b", "2");
    store.WriteValue("Second", "c", "3");
    store.WriteValue("Missing", "d", "4"); // no such section: nothing happens
    const QStringList expected = {"OBJECT First",  "b=2", "a=1",    "END_OBJ",
                                  "OBJECT Second", "c=3", "END_OBJ"};
    EXPECT_EQ(store.Lines(), expected);
    EXPECT_EQ(store.SaveToBytes(),
              "OBJECT First\r\nb=2\r\na=1\r\nEND_OBJ\r\nOBJECT Second\r\nc=3\r\nEND_OBJ\r\n");
    // ObjectCount is the index of the last section, not the number of sections, so two sections
    // give 1.
    EXPECT_EQ(store.ObjectCount(), 1);
    // Only the lines between the header and END_OBJ count here, b=2 and a=1, with neither end line
    // included.
    EXPECT_EQ(store.LineCount(0), 2);
    EXPECT_EQ(store.GetLine(0, 1), "a=1");
    EXPECT_EQ(store.GetLine(0, 2), "") << "beyond the section";
    EXPECT_EQ(store.GetLine(5, 0), "") << "beyond the sections";
}

TEST(CorvaneOpenSaver, EmptyStoreSavesZeroBytes)
{
    TCorvaneOpenSaver store;
    EXPECT_TRUE(store.SaveToBytes().isEmpty());
    // With no section at all, the last index is -1, and loading empty bytes keeps it there.
    EXPECT_EQ(store.ObjectCount(), -1);
    store.LoadFromBytes({});
    EXPECT_EQ(store.ObjectCount(), -1);
}

TEST(CorvaneOpenSaver, ReadsSectionsUpToTheNextClosingLine)
{
    TCorvaneOpenSaver store;
    // Mixed line ends; the first section lacks its END_OBJ, the last has none after it.
    store.LoadFromBytes("OBJECT A\r\na=1\nOBJECT B\rb=2\r\nEND_OBJ\r\nOBJECT C\r\nc=3");
    // There are three headers, A, B and C, so the last index is 2.
    ASSERT_EQ(store.ObjectCount(), 2);
    // Section A runs to the first END_OBJ it meets, so it takes in a=1, B's header and b=2.
    EXPECT_EQ(store.LineCount(0), 3);
    EXPECT_EQ(store.GetLine(0, 1), "OBJECT B");
    EXPECT_EQ(store.GetLine(0, 2), "b=2");
    EXPECT_EQ(store.LineCount(1), 1);
    EXPECT_EQ(store.LineCount(2), 0) << "no END_OBJ after it";
}

TEST(CorvaneOpenSaver, SplitsKeyAndValue)
{
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"pw=1", "pw", "1"},     {" pw = 1 \t", " pw ", "1"}, {"ftext=a=b", "ftext", "a=b"},
        {"ftext=", "ftext", ""}, {"OBJECT layer", "", ""},    {"=x", "", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The key is everything before the first '=' with its spaces kept, and the value after it
        // is trimmed. A line without '=' gives empty strings for both.
        EXPECT_EQ(TCorvaneOpenSaver::KeyOf(c.line), c.key);
        EXPECT_EQ(TCorvaneOpenSaver::ValueOf(c.line), c.value);
    }
}

TEST(CorvaneOpenSaver, EveryKindOfLineEndEndsOneLine)
{
    struct Case {
        QByteArray text;
        QStringList lines;
    };
    // A lone CR, a lone LF and a CR LF pair each end one line. A final line end adds no empty
    // line, and text without one still keeps its last line. "\r\r\n" is a CR followed by a CR LF,
    // so it makes two line ends.
    const Case cases[] = {
        {"OBJECT A\r\n\r\n\r\nEND_OBJ", {"OBJECT A", "", "", "END_OBJ"}},
        {"OBJECT A\n\nx=1\r\rEND_OBJ\n", {"OBJECT A", "", "x=1", "", "END_OBJ"}},
        {"OBJECT A\r\r\nx\n\r", {"OBJECT A", "", "x", ""}},
        {"\r\n\n\r", {"", "", ""}},
        {"x", {"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TCorvaneOpenSaver store;
        store.LoadFromBytes(c.text);
        // Read in place first, then as an editable list.
        QByteArray saved;
        for (const QString& line : c.lines)
            saved += line.toUtf8() + "\r\n";
        EXPECT_EQ(store.SaveToBytes(), saved);
        // Only texts that open with a header have a section to index. The third case has no
        // END_OBJ, so its LineCount is 0 and the loop is skipped.
        if (c.lines.front() == "OBJECT A") {
            EXPECT_EQ(store.ObjectCount(), 0);
            for (int i = 0; i < store.LineCount(0); ++i)
                EXPECT_EQ(store.GetLine(0, i), c.lines[i + 1]);
        }
        EXPECT_EQ(store.Lines(), c.lines);
    }
}

TEST(CorvaneOpenSaver, LoadedTextCanBeChanged)
{
    TCorvaneOpenSaver store;
    store.LoadFromBytes("OBJECT A\r\nb=2\r\nEND_OBJ\r\n");
    // The loaded section takes the new key just below its header, ahead of b=2.
    store.WriteValue("A", "a", "1");
    store.AddObject("B");
    EXPECT_EQ(store.SaveToBytes(), "OBJECT A\r\na=1\r\nb=2\r\nEND_OBJ\r\nOBJECT B\r\nEND_OBJ\r\n");
    EXPECT_EQ(store.ObjectCount(), 1);
}

TEST(CorvaneOpenSaver, RefusesTextBeyondItsBound)
{
    // Line breaks alone cost the most to read; up to the bound they load.
    TCorvaneOpenSaver store;
    store.LoadFromBytes(QByteArray(kMaxDescriptionBytes, '\n'));
    // A text of line breaks alone holds no header, so nothing is indexed.
    EXPECT_EQ(store.ObjectCount(), -1);
    try {
        // One byte over the bound is refused with an error that names both sizes.
        store.LoadFromBytes(QByteArray(kMaxDescriptionBytes + 1, '\n'));
        ADD_FAILURE() << "loaded";
    } catch (const EDescriptionTooLong& error) {
        EXPECT_EQ(QString(error.what()),
                  QString("The layer description is %1 bytes long; at most %2 are accepted.")
                      .arg(kMaxDescriptionBytes + 1)
                      .arg(kMaxDescriptionBytes));
    }
}
