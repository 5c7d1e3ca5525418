#include "layers2d/corvane_open_saver.h"

#include <gtest/gtest.h>

TEST(CorvaneOpenSaver, InsertsKeysAfterTheFirstMatchingHeader)
{
    TCorvaneOpenSaver store;
    store.AddObject("First");
    store.AddObject("Second");
    store.WriteValue("first", "a", "1"); // header found without regard to case
    store.WriteValue("First", "b", "2");
    store.WriteValue("Second", "c", "3");
    store.WriteValue("Missing", "d", "4"); // no such section: nothing happens
    const QStringList expected = {"OBJECT First",  "b=2", "a=1",    "END_OBJ",
                                  "OBJECT Second", "c=3", "END_OBJ"};
    EXPECT_EQ(store.Lines(), expected);
    EXPECT_EQ(store.SaveToBytes(),
              "OBJECT First\r\nb=2\r\na=1\r\nEND_OBJ\r\nOBJECT Second\r\nc=3\r\nEND_OBJ\r\n");
    EXPECT_EQ(store.ObjectCount(), 1);
    EXPECT_EQ(store.LineCount(0), 2);
    EXPECT_EQ(store.GetLine(0, 1), "a=1");
    EXPECT_EQ(store.GetLine(0, 2), "") << "beyond the section";
    EXPECT_EQ(store.GetLine(5, 0), "") << "beyond the sections";
}

TEST(CorvaneOpenSaver, EmptyStoreSavesZeroBytes)
{
    TCorvaneOpenSaver store;
    EXPECT_TRUE(store.SaveToBytes().isEmpty());
    EXPECT_EQ(store.ObjectCount(), -1);
    store.LoadFromBytes({});
    EXPECT_EQ(store.ObjectCount(), -1);
}

TEST(CorvaneOpenSaver, ReadsSectionsUpToTheNextClosingLine)
{
    TCorvaneOpenSaver store;
    // Mixed line ends; the first section lacks its END_OBJ, the last has none after it.
    store.LoadFromBytes("OBJECT A\r\na=1\nOBJECT B\rb=2\r\nEND_OBJ\r\nOBJECT C\r\nc=3");
    ASSERT_EQ(store.ObjectCount(), 2);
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
        EXPECT_EQ(TCorvaneOpenSaver::KeyOf(c.line), c.key);
        EXPECT_EQ(TCorvaneOpenSaver::ValueOf(c.line), c.value);
    }
}
