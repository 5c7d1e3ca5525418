/*
 * Checks how layer names are turned into the names written into a project file, and when the
 * project extension is appended to a file path. The first test is table-driven: each case pairs
 * the names of a project's layers, in order, with the names expected in the file.
 */
#include "layers2d/project_layer_names.h"

#include <gtest/gtest.h>

TEST(ProjectLayerNames, KeepsGoodNamesAndMendsTheRest)
{
    struct Case {
        const char* what;
        QStringList names;
        QStringList written;
    };
    // In {"a", "A", "a_2"}, "A" clashes with "a" regardless of case, but "a_2" already belongs to
    // a later layer, so "A" skips to "a_3" spelled "A_3". The suffix number follows the layer's
    // position in the list.
    const Case cases[] = {
        {"unique names stay",
         {"Ellipse1", "Text Layer2", "Émile"},
         {"Ellipse1", "Text Layer2", "Émile"}},
        {"duplicates get the first free suffix", {"A", "a", "A"}, {"A", "a_2", "A_3"}},
        {"a suffix never takes a later layer's own name", {"a", "A", "a_2"}, {"a", "A_3", "a_2"}},
        {"path characters", {"../up", "C:\\x", "a/b*?"}, {".._up", "C__x", "a_b__"}},
        {"ends trimmed, inner controls replaced",
         {"  pad \t", "line\r\nbreak"},
         {"pad", "line__break"}},
        {"empty names are unique too", {"", " "}, {"", "_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProjectLayerNames(c.names), c.written);
    }
}

TEST(ProjectLayerNames, ExtensionRule)
{
    EXPECT_EQ(ProjectFileWithExtension("/p/star"), "/p/star.o2d");
    // ".png" is not the project extension, so it is kept and ".o2d" is added after it.
    EXPECT_EQ(ProjectFileWithExtension("/p/star.png"), "/p/star.png.o2d");
    // The extension match ignores case, so ".O2D" is left as it is.
    EXPECT_EQ(ProjectFileWithExtension("/p/star.O2D"), "/p/star.O2D");
    EXPECT_EQ(ProjectFileWithExtension("/p/star.o2d"), "/p/star.o2d");
}
