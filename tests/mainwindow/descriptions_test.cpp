/*
 * Reads category descriptions from text held in memory and checks what a lookup then gives. Each
 * test builds its bytes, passes them through parse and asks the result by the two halves of a key,
 * such as a and b for a.b. The shared version line goes before the entries that should count.
 */
#include "ovx/mainwindow/ovx_descriptions.h"
#include "ovx/mainwindow/ovx_resview.h"
#include "tests/support/support.h"

#include <QBuffer>

namespace {

const QByteArray versionLine = "category.default.version=8.2.1\n";

CategoryDescriptions parse(QByteArray content, bool latin1 = false)
{
    QBuffer file(&content);
    // Text mode turns \r\n into \n on reading, so the text of a.space is expected with a plain
    // newline.
    file.open(QIODevice::ReadOnly | QIODevice::Text);
    CategoryDescriptions descriptions;
    descriptions.read(file, latin1);
    return descriptions;
}

TEST(CategoryDescriptions, EntriesAfterTheVersionLineAreReadAndAllElseIsSkipped)
{
    // The long entry takes 7 + 4991 = 4998 bytes and has no newline, yet a.rest right behind it
    // must be an entry of its own: a line is cut at that length.
    const CategoryDescriptions descriptions = parse("a.early=Too early\n" + versionLine
                                                    + "a.equals=One = two\n"
                                                      "\n"
                                                      "no dot=here\n"
                                                      "a.space Plain\r\n"
                                                      "a.with.dots = = Mixed\n"
                                                      "a.twice=First\n"
                                                      "a.twice=Second\n"
                                                      "a.bare\n"
                                                      "a.blank= \n"
                                                      "a.long="
                                                    + QByteArray(4991, 'x') + "a.rest=Rest\na.last= ");
    // Texts keep their newline. The category starts after the first dot, the run of spaces and
    // equals signs behind it is dropped, later equals signs stay, and of two equal keys the last
    // wins.
    const std::pair<QString, QString> cases[] = {
        {"early", ""},
        {"equals", "One = two\n"},
        {"space", "Plain\n"},
        {"with.dots", "Mixed\n"},
        {"Equals", ""},
        {"twice", "Second\n"},
        {"long", QString(4991, 'x')},
        {"rest", "Rest\n"},
        {"bare", ""},
        {"blank", "\n"},
        {"last", ""},
    };
    for (const auto& [category, text] : cases)
        EXPECT_EQ(descriptions.find("a", category).text, text) << category.toStdString();
    EXPECT_EQ(parse("category.default.version=9\na.b=c\n").find("a", "b").text, "");
    EXPECT_EQ(parse("\xEF\xBB\xBF" + versionLine + "a.b=c\n").find("a", "b").text, "c\n") << "a byte-order mark";
}

TEST(CategoryDescriptions, OnlyANameWithAStarIsMatchedAgainstPatterns)
{
    // PAD* also fits pad_to_*, where the exact entry must win. Patterns ignore case, and the
    // category returned is the pattern as written, or the name asked for when nothing fits.
    const CategoryDescriptions descriptions = parse(versionLine + "a.PAD*=Any\na.pad_to_*=Exact\n");

    EXPECT_EQ(descriptions.find("a", "pad_x").text, "");
    EXPECT_EQ(descriptions.find("a", "pad_x*").text, "Any\n");
    EXPECT_EQ(descriptions.find("a", "pad_x*").category, "PAD*");
    EXPECT_EQ(descriptions.find("a", "pad_to_*").text, "Exact\n");
    EXPECT_EQ(descriptions.find("b", "pad_x*").category, "pad_x*");
    // Picture files have no stars in their names.
    const QString picture = Resview::categoryIconPath("a", descriptions.find("a", "pad_x*").category);
    EXPECT_TRUE(picture.endsWith("/erfem/resources/icons/Categories/a/PAD.png")) << qPrintable(picture);
}

TEST(CategoryDescriptions, TheHostSaysHowTheFileIsEncoded)
{
    // The bytes c2 b5 are one character in UTF-8 and two in Latin-1.
    const QByteArray content = versionLine + "a.b=50 \xc2\xb5m";
    EXPECT_EQ(parse(content, /*latin1=*/false).find("a", "b").text, "50 µm");
    EXPECT_EQ(parse(content, /*latin1=*/true).find("a", "b").text, "50 Âµm");
}

} // namespace
