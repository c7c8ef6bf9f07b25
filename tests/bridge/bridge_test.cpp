/*
 * Tries out the helpers between the program's Qt code and the host's C calls: checks that carry a
 * status, translated texts, wildcards, names passed in command lines, and a guard that stops
 * painting. Some tests go through the host itself: they leave a file in its home folder, change a
 * setting, register a command or read the log. What is tested is therefore the pair, such as a
 * value quoted here and parsed there.
 */
#include "host/src/lowlevel/commands.h"
#include "host/src/lowlevel/environment.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_names.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/bridge/ovx_text.h"
#include "ovx/bridge/ovx_wildcard.h"
#include "tests/support/support.h"

TEST(Checks, AFailedCheckIsLoggedWithItsPlaceAndGivesItsStatus)
{
    const int* model = nullptr;
    const auto throwing = [&] {
        OVX_CHECK(L_PTR(model), OVX_ERR_POINTER);
        return 0;
    };
    // This macro leaves by a return, so the lambda is called bare below. The throwing one needs
    // statusOf to turn its exception into a status.
    const auto returning = [&]() -> int {
        OVX_REQUIRE(L_PTR(model), OVX_ERR_REQUEST);
        return 0;
    };
    EXPECT_EQ(ovx::statusOf(throwing), OVX_ERR_POINTER);
    EXPECT_EQ(returning(), OVX_ERR_REQUEST);
    // An exception that carries no status, here a plain int, becomes the internal error.
    EXPECT_EQ(ovx::statusOf([]() -> int { throw 1; }), OVX_ERR_INTERNAL);
    EXPECT_THAT(test::log(), Holds("INTERNAL: (L_PTR(model)) at tests/bridge/bridge_test.cpp "));
    // One macro logs its condition as written, the other after L_PTR is expanded. The expansion
    // shows why null fails: an address must be above 1000.
    EXPECT_THAT(test::log(), Holds("INTERNAL: (((ullong)(model) > 1000)) at "));
}

TEST(Texts, TheCatalogueTranslatesByContextIdAndText)
{
    // A catalogue line is context:id, text and translation, parted by tabs. The doubled backslash
    // puts the two characters \n in the file, which are read back as a line break. The last line
    // has no tabs and must not spoil the others.
    test::writeFile(host::homeFolder() + "/de.txt", "ovx_hist:39\tNumber\tAnzahl\novx_hist:7\tA\\nB\tÄ\\nÖ\nrubbish\n");
    test::setSetting("catalogue", "de.txt");
    constexpr ovx::Texts translated{"ovx_hist"};
    EXPECT_EQ(translated(39, "Number"), "Anzahl");
    EXPECT_EQ(translated(7, "A\nB"), "Ä\nÖ");
    // Id and text must both match, otherwise the text comes back untranslated.
    EXPECT_EQ(translated(40, "Number"), "Number");
    EXPECT_EQ(translated(39, "Another text of that id"), "Another text of that id");
    EXPECT_EQ(ovx::formText("Number", "ovx_hist:39"), "Anzahl");
    EXPECT_EQ(ovx::formText("Number", nullptr), "Number");
    EXPECT_STREQ(qor__nls_native2eng("Anzahl"), "Number");
}

TEST(Wildcards, MatchWholeNamesWhateverTheyHold)
{
    // Case is ignored and ? takes exactly one character, even a line break. An unclosed bracket
    // stands for itself, and D[0] also matches the name spelt just like it.
    const struct {
        QString pattern, text;
        bool matches;
    } cases[] = {
        {"*", "", true},        {"*", "/PWR/VCC", true}, {"*vcc", "/PWR/VCC", true},  {"PWR", "/PWR/VCC", false},
        {"a?c", "a\nc", true},  {"a?c", "ac", false},    {"*a*b", "xaxbxab", true},   {"*a*b", "xaxbxa", false},
        {"R[1-3]", "r2", true}, {"R[1-3]", "R4", false}, {"R[^1-3]", "R4", true},     {"D[0]", "D[0]", true},
        {"D[*", "D[7]", true},  {"D[", "D", false},      {"größe*", "GRÖße 2", true}, {"", "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ovx::wildcardMatches(c.pattern, c.text), c.matches) << (c.pattern + " on " + c.text).toStdString();
}

TEST(Names, ThoseThatCouldChangeAPathOrCommandAreRefused)
{
    for (const char* name : {"", ".", "..", ".x", "../x", "a\\b", "a,b", "a;b", "a=b", "a\nb", "a\x7f"})
        EXPECT_NE(ovx::checklistNameProblem(name), "") << name;
    for (const char* name : {"fab", "Rev. 2 (final)", "größe", "100%"})
        EXPECT_EQ(ovx::checklistNameProblem(name), "") << name;
}

TEST(Names, AnyNameReachesTheHostAsOneValueAndIsIsolatedOnlyWhereItCouldTurnText)
{
    QStringList received;
    // The command exists while echo is in scope. The second parameter shows that a comma or quote
    // inside the value does not end it early.
    const host::CommandRegistration echo("echo", {"text", "more"}, [&](const host::Command& command) {
        received << command["text"];
        return 0;
    });
    const QStringList names{"rev_a", "Board, rev A", R"("quoted")", R"(a\b "c", =d)", "x=y", ""};
    for (const QString& name : names)
        EXPECT_EQ(qor__line_act("echo,text=" + ovx::commandValue(name) + ",more=1"), 0) << name.toStdString();
    EXPECT_EQ(received, names);
    EXPECT_EQ(ovx::commandValue("rev_a"), "rev_a");

    EXPECT_EQ(ovx::isolated("Board, rev A"), "Board, rev A");
    // An override, Hebrew letters and an isolate mark can each reorder the text around them, so
    // the name is wrapped in U+2068 and U+2069.
    for (const QString& turning :
         {QString::fromUtf8("\u202Eevil"), QString::fromUtf8("\u05D0\u05D1"), QString::fromUtf8("a\u2067b")})
        EXPECT_EQ(ovx::isolated(turning), QChar(0x2068) + turning + QChar(0x2069));
}

TEST(Scopes, PaintingComesBackWithTheOutermostGuard)
{
    QWidget widget;
    {
        const PaintingOff outer(widget);
        // This temporary guard ends with its own statement, and that must not turn painting on
        // while the outer one lives.
        PaintingOff{widget};
        EXPECT_FALSE(widget.updatesEnabled());
    }
    EXPECT_TRUE(widget.updatesEnabled());
}
