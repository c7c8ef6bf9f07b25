/*
 * Exercises the path from the text of a rule model to graded results: parsing, choosing a severity
 * for a value, loading plain and packed model files, and handing a model to the viewer. The
 * parsing tests work on strings in memory, while those that run checklists first write models or
 * checklists into a small job's folders and then run them or read them back. Errors are judged by
 * both the return code and the text that lastFailureCause() holds after the failing call. The last
 * test turns to the installed library instead and needs no job.
 */
#include "host/src/checklists/checklist_folder.h"
#include "host/src/checklists/offered_actions.h"
#include "host/src/lowlevel/failure.h"
#include "tests/support/small_job.h"
#include "tests/support/support.h"

#include <QDir>

using namespace host;

namespace {

// Cuts the first block fenced for that language out of a document. The search for the newline
// starts at the fence, so the rest of the fence line is skipped. The returned text still begins
// with that newline, which makes its first line empty.
QByteArray example(const QString& document, const QByteArray& language)
{
    const QByteArray text = test::readFile(test::sourcePath("docs/" + document));
    const qsizetype start = text.indexOf('\n', text.indexOf("```" + language));
    return text.mid(start, text.indexOf("```", start) - start);
}

// Takes ownership of what readErfData allocates. EXPECT is used because ASSERT cannot leave a
// function that returns a value, so after a failure the caller gets null and has to check for it.
std::unique_ptr<ERFData> erfData(const Checklist& checklist, const QString& model, qor_units_enum units)
{
    ERFData* data = nullptr;
    EXPECT_EQ(EBoardView::readErfData(checklist.id, 0, model, &data, units), 0);
    return std::unique_ptr<ERFData>(data);
}

TEST(Grading, AValueOnAThresholdIsAlreadyTheNextLevel)
{
    // Grades seven values on and around the thresholds and writes one digit for each. With 10, 20,
    // 30 ascending, 9 gives 0, 10 and 11 give 1, 20 and 21 give 2, and 30 and 31 give 3, hence
    // "0112233".
    const auto levels = [](const Grading& grading) {
        QString digits;
        for (const int value : {9, 10, 11, 20, 21, 30, 31})
            digits += QString::number(grading.severity(value));
        return digits;
    };
    EXPECT_EQ(levels({ERF_RANGE_ASCENDING, {10, 20, 30}}), "0112233");
    EXPECT_EQ(levels({ERF_RANGE_DESCENDING, {30, 20, 10}}), "3322110");
    EXPECT_EQ(levels({ERF_RANGE_ASCENDING, {20}}), "0001111");
    EXPECT_EQ(levels({ERF_RANGE_ALL_GREEN, {}}), "2222222");

    // Pass or fail: a threshold given twice leaves no room for yellow.
    RuleModel model;
    ASSERT_EQ(parseRuleModel("range a ascending 20mil 20mil\nrange b descending 20mil 20mil", "m.erf", &model), 0);
    // The parser stores lengths in pixels, so the thresholds are divided back to mils, which lets
    // levels() try the same seven numbers. For "a" the value 20 passes both equal thresholds at
    // once and goes from 0 straight to 2.
    const auto scaled = [&](const char* category) {
        Grading grading = model.grading(*model.range(category), {});
        for (int& threshold : grading.thresholds)
            threshold /= QOR_PIXELS_PER_MIL;
        return grading;
    };
    EXPECT_EQ(levels(scaled("a")), "0002222");
    EXPECT_EQ(levels(scaled("b")), "2222000");
}

TEST(RuleModels, TheDocumentedExamplesRun)
{
    SmallJob small;
    test::writeFile(SmallJob::modelPath("actions.txt"), "action signal_layers title=Signals models=standard;fine_line");
    // Both models get the same documented text, since the action offers two names and each needs a
    // file.
    for (const QString model : {"standard", "fine_line"})
        test::writeFile(SmallJob::modelPath("signal_layers/" + model + ".erf"), example("erf-format.md", "erf"));
    test::writeFile(small.step().folder + "/checklists/doc/actions/1/def/hdr_p",
                    example("checklist-format.md", "checklist"));
    small.reopen();
    // The added action is given the measurements of "spacing", so that it has values to grade.
    // This follows reopen() because it changes the step in memory, not its files.
    small.step().measured["signal_layers"] = small.step().measured["spacing"];

    Checklist& checklist = small.checklist("doc");
    ASSERT_EQ(runChecklist(checklist), 0);
    EXPECT_EQ(grades(checklist, 0), "RYGB-YY");
    EXPECT_EQ(grades(checklist, 1), "RYGBRYY");
    EXPECT_EQ(checklist.actions[1].title, "Signals");
    EXPECT_EQ(checklist.actions[1].results.model, "standard");
}

TEST(RuleModels, AMistakeIsReportedWithItsLine)
{
    // Each line is wrong in one way and is paired with a part of the message it must cause. Some
    // rely on the line put before them in the loop: there v is a text variable, so it is no length
    // for a threshold, and its name is already taken for a parameter.
    const std::pair<const char*, const char*> cases[] = {
        {"rnage a red", "expected"},
        {"range a red colour=dark", "unknown option \"colour\""},
        {"range a purple", "unknown grading"},
        {"range a red 1mil", "one to three"},
        {"range a ascending", "one to three"},
        {"range a ascending 1mil 2mil 3mil 4mil", "one to three"},
        {"range a ascending 4", "no length"},
        {"range a ascending 1e30mil", "no length"},
        {"range a ascending nanmil", "no length"},
        {"range a ascending v", "no length"},
        {"range a ascending 2mil 1mil", "out of order"},
        {"range a descending 1mil 2mil", "out of order"},
        {"range a red name=\"open", "quote"},
        {"parameter v text", "given twice"},
        {"parameter p colour", "unknown type"},
        {"parameter p integer value=1.5", "does not fit"},
        {"parameter p real value=3 max=2", "does not fit"},
        {"parameter p length value=1mil min=1", "\"min\""},
        {"parameter p choice choices=a;b value=c", "does not fit"},
        {"parameter p set choices=a;b value=a;c", "does not fit"},
    };
    RuleModel model;
    for (const auto& [line, reason] : cases) {
        EXPECT_EQ(parseRuleModel(QByteArray("variable v text # fine\r\n") + line, "m.erf", &model), QOR_ERR_FORMAT)
            << line;
        EXPECT_THAT(lastFailureCause(), testing::AllOf(Holds("m.erf, line 2"), Holds(reason))) << line;
    }
    // An empty text is refused as well, and so is the byte 0xFF, which cannot occur in UTF-8.
    for (const char* text : {"", "variable v \xff"})
        EXPECT_EQ(parseRuleModel(text, "m.erf", &model), QOR_ERR_FORMAT);
}

TEST(RuleModels, MayBeginWithAByteOrderMark)
{
    RuleModel model;
    // The escape \xBF ends only because "v" is no hexadecimal digit. A word beginning with a
    // letter from a to f would have to go into a string literal of its own.
    ASSERT_EQ(parseRuleModel("\xEF\xBB\xBFvariable v 1mil", "m.erf", &model), 0) << qPrintable(lastFailureCause());
    EXPECT_EQ(model.variables.value(0).name, "v");
}

TEST(RuleModels, APackedModelReadsLikeAPlainOneUnlessItIsCut)
{
    const SmallJob small;
    Checklist& checklist = small.add("fab", {"spacing"});
    const QString path = SmallJob::modelPath("spacing/standard.erf");
    QByteArray packed;
    ASSERT_EQ(qor__compress_gzip_buffer(test::readFile(path), &packed), 0);
    // With the plain file gone, only the packed one beside it, whose name has a "z" added, can
    // supply the model.
    QFile::remove(path);
    test::writeFile(path + 'z', packed);
    runChecklist(checklist);
    EXPECT_EQ(grades(checklist), "RYGBRYG");

    // A gzip stream ends in eight bytes of checksum and length, so cutting twelve also takes the
    // last four bytes of the compressed data.
    test::writeFile(path + 'z', packed.chopped(12));
    ERFData* data = nullptr;
    EXPECT_NE(EBoardView::readErfData(checklist.id, 0, "standard", &data, QOR_UNITS_MIL), 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_THAT(lastFailureCause(), Holds("standard.erfz"));
}

TEST(RuleModels, TheViewerGetsEveryTypeWithTheActionsValuesInItsUnits)
{
    const SmallJob small;
    test::writeFile(SmallJob::modelPath("spacing/standard.erf"), R"(
        parameter a set choices=A;B;C value=A;C
        parameter b integer value=3 min=1 max=9
        parameter c real value=0.5 min=0.25 max=0.75
        parameter d text value="say \"hi\""
        parameter e choice choices=x;y value=y
        parameter f suggestion choices=x;y value=z
        parameter pp_layer layers value=*
        parameter least length value=4mil min=1mil max=20mil label=Least
        variable roomy 10mil
        range pad_to_pad ascending least roomy name="Pad to pad" area=Etch class1=Pad class2=Via sides=Top
        range stub_length descending 1mm
        range acid_trap yellow
        range sliver off)");
    Checklist& checklist = small.add("fab", {"spacing"});
    // Changes two values of the action, not of the model. The rows below therefore show b with
    // default 3 and current value 7, and least with 4 mil as 101.6 and 5 mil as 127 µm.
    ASSERT_EQ(dml__act_upd_act_params(checklist.id, 0, "((least=5)(b=7))", QOR_UNITS_MIL), 0);

    const auto data = erfData(checklist, "standard", QOR_UNITS_MICRON);
    ASSERT_TRUE(data);
    QStringList rows;
    for (const ERFParam* p : data->getParams()) {
        rows << QString("%1|%2|%3|%4|%5")
                    .arg(p->getText(), QString::number(p->getType()->getType()), p->getValue(), p->getCurrentValue(),
                         p->getType()->getPossibleValues().join(','));
    }
    for (const ERFVar* v : data->getVars())
        rows << v->getName() + '|' + v->getValue();
    // The description must use the action's value: least is now 5 mil and roomy 10 mil, which
    // gives the limits 127 and 254 µm. The last column joins the optional texts and stays empty
    // where the range names none.
    for (const ERFRange* r : data->getRanges()) {
        rows << QStringList{r->getCategory(), QString::number(r->getType()), r->getRangeDescription(),
                            r->getName() + r->getArea() + r->getClass1() + r->getClass2() + r->getSides()}
                    .join('|');
    }
    EXPECT_THAT(rows,
                testing::ElementsAre(
                    "a|0|A;C|A;C|A,B,C", "b|1|3|7|", "c|2|0.5|0.5|", "d|3|say \"hi\"|say \"hi\"|", "e|4|y|y|x,y",
                    "f|5|z|z|x,y", "pp_layer|5|*|*|*,top,l2,bottom", "Least (µm)|2|101.6|127|", "roomy|254 µm",
                    "pad_to_pad|4|red < 127 ≤ yellow < 254 ≤ green (µm)|Pad to padEtchPadViaTop",
                    "stub_length|5|red > 1000 ≥ yellow (µm)|", "acid_trap|1|all yellow|", "sliver|7|not checked|"));
    // Limits are checked by position in the model: 1 is b, a plain number that no unit changes,
    // and 7 is least, whose minimum of 1 mil becomes 25.4 µm.
    EXPECT_EQ(data->getParams()[1]->getType()->getMaximum(), 9);
    EXPECT_DOUBLE_EQ(data->getParams()[7]->getType()->getDoubleMinimum(), 25.4);
}

TEST(RuleModels, EveryInstalledModelAndChecklistIsSound)
{
    QList<OfferedAction> offered;
    ASSERT_EQ(readOfferedActions(&offered), 0);
    // Without this an empty list would pass, as the loop would have nothing to load.
    EXPECT_FALSE(offered.isEmpty());
    RuleModel model;
    for (const OfferedAction& entry : offered) {
        ChecklistAction action;
        action.name = entry.name;
        for (const QString& name : entry.models)
            EXPECT_EQ(loadModel(action, name, &model), 0) << qPrintable(lastFailureCause());
    }

    const QDir installed(qor__pendry_get_epath() + "/checklib");
    for (const QFileInfo& folder : installed.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        Checklist checklist(-1, folder.fileName());
        ASSERT_EQ(readDefinition(folder.filePath(), checklist), 0);
        for (const ChecklistAction& action : checklist.actions) {
            ASSERT_EQ(loadModel(action, action.model, &model), 0);
            // What the model accepts must equal what the checklist stores, so no stored parameter
            // may be unknown to its model or be altered by it.
            EXPECT_EQ(model.accepted(action.parameters), action.parameters);
        }
    }
}

} // namespace
