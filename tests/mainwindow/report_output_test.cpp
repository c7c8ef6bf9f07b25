/*
 * Fills a report through the window, generates it as HTML or XML, and checks what lands in a
 * scratch folder, in the job and in the settings. Answers to dialogs and boxes are announced first
 * and the action is triggered after, because the dialog is handled while the trigger runs. Tests
 * that must prove nothing changed take a snapshot with filesBelow or readFile before a generation
 * and compare after it. The output folder is a member of the fixture, and several tests append "+"
 * to it so that each case starts in a folder of its own.
 */
#include "host/src/editor/editor_access.h"
#include "host/src/lowlevel/environment.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/browser/ovx_histbars.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "tests/mainwindow/report_test.h"
#include "tests/support/folder_files.h"

#include <QGraphicsView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing::ElementsAre;
using testing::Not;

struct Output : ReportTest {
    /// The boxes that follow the header dialog are announced by the function.
    void generate(
        const QString& format, const std::function<void(QDialog&)>& more = [](QDialog&) {})
    {
        // The lambda holds format and more by reference, so it has to run before generate returns.
        // It does, as the trigger below opens the dialog.
        test::answerDialog([&](QDialog& header) {
            header.findChild<QLineEdit*>("folder")->setText(folder);
            header.findChild<QComboBox*>("format")->setCurrentText(format);
            // Runs after the folder and the format are set and before the dialog is accepted, so a
            // test can fill further fields and announce the boxes that accepting brings up.
            more(header);
            header.accept();
        });
        trigger("actionGenerate_Report");
    }

    /// Answers the number of the bar's results.
    int reportFirstHistogramBar(const QString& issue, const QString& severity)
    {
        // QGraphicsView lists its items from the topmost down, and the cast is unchecked: the bars
        // must stay the topmost item of the scene.
        auto* view = &find<QGraphicsView>("histogramGraphicsView");
        const auto* bars = static_cast<HistogramBars*>(view->items().first());
        // Mouse events of a graphics view go to its viewport, hence the click there. The bar's
        // rectangle is used as scene coordinates, which holds while the item lies untransformed at
        // the scene's origin.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(bars->barRect(0).center()));
        MeasKeys shown;
        // Read between the click and the filing, so the answer is what the dashboard shows for the
        // bar, counted independently of the report.
        dashboard().shownMeasurements(&shown);
        setIssue(issue, severity);
        trigger("actionReport_all");
        return int(shown.size());
    }

    QString folder = test::scratchPath("new/reports");
};

// Files in three ways, by histogram bar, by single result and by group, across two tabs. The
// report is then saved and read back in a reopened window before either format is generated.
TEST_F(Output, AResultAGroupAndABarSurviveReopeningAndComeOutInBothFormats)
{
    open({.tab = "Etch"});
    clickRow(category());
    const int inBar = reportFirstHistogramBar("A bar", "Medium");
    // If the bar held the whole category, the test could not tell filing a bar from filing the
    // category.
    ASSERT_LT(inBar, resultCount(category()));
    clickRow("Pin ring");
    trigger("actionLast");
    setIssue("A result", "Critical");
    trigger("actionAdd_Measurement_to_Report");
    openTab("Solder");
    reportGroup(row(ItemDataType::Category), "A group", "Low");
    // The 1 is the single result filed from "Pin ring". With 3 results in the bar and 5 in the
    // group, 9 are expected.
    const int count = inBar + 1 + resultCount(row(ItemDataType::Category));
    trigger("actionSave_Report");

    reopen();
    expectReported(count);
    // The bar was filed first, yet the result leads: the order is by severity, Critical, Medium,
    // Low, and not by time of filing.
    EXPECT_THAT(issues(), ElementsAre("A result/Critical", "A bar/Medium", "A group/Low"));

    generate("HTML");
    const QByteArray html = test::readFile(folder + "/report.html");
    EXPECT_EQ(html.count("<span class=\"level "), count);
    // Three filings with two pictures each make 6, and the two board views bring the total to 8,
    // all embedded in the page as data URIs.
    EXPECT_EQ(html.count("data:image/jpeg"), /*board views*/ 2 + /*two for each filing*/ 6);
    EXPECT_LT(html.indexOf("A result"), html.indexOf("A bar"));
    EXPECT_EQ(QDir(folder).entryList({"boardView?_*.jpg"}).size(), 2);

    generate("XML");
    const QByteArray xml = test::readFile(folder + "/ovx_report.xml");
    // The report was not changed since it was saved, so the generated XML must equal the job's own
    // report file byte for byte.
    EXPECT_EQ(xml, test::readFile(reportFile()));
    EXPECT_EQ(xml.count("<Measurement "), count);
    EXPECT_THAT(xml, Holds("<Job jobName=\"sample\" stepName=\"rev_a\""));
}

TEST_F(Output, EachGenerationLeavesOnlyItsOwnBoardPictures)
{
    // The first two names follow the pattern of generated board pictures, boardView, one
    // character, an underscore. The third lacks the underscore part and so counts as the user's.
    for (const char* name : {"boardView0_1700000000.jpg", "boardView1_1700000001.jpg", "boardView.jpg"})
        test::writeFile(folder + '/' + name, "earlier");
    open();
    generate("HTML");
    generate("HTML");
    const QStringList left = QDir(folder).entryList({"boardView*.jpg"});
    // Two pictures of the last generation plus the user's boardView.jpg. A picture kept from the
    // first generation under another name would raise the count.
    EXPECT_EQ(left.size(), 3);
    EXPECT_TRUE(left.contains("boardView.jpg")) << "not one of ours";
    EXPECT_EQ(QDir(folder).entryList({"boardView?_17000000??.jpg"}).size(), 0);
}

TEST_F(Output, AGenerationClearsWhatAKilledOneLeftAndNothingOfTheUsers)
{
    // A leftover is known by the whole shape of its name: a leading dot, the name of the output,
    // ".ovx-saving-" and six characters.
    const QStringList ours{".report.html.ovx-saving-Ab12Cd", ".ovx_report.xml.ovx-saving-Ab12Cd",
                           ".ovx_report_source.json.ovx-saving-Ab12Cd"};
    // Near misses that must survive: three lack the leading dot and the marker, and the last has
    // the full shape but goes on with ".swap".
    const QStringList users{"report.html.Ab12Cd", "ovx_report.xml.backup", "ovx_report_source.json.Friday",
                            ".report.html.ovx-saving-Ab12Cd.swap"};
    for (const QString& name : ours + users)
        test::writeFile(folder + '/' + name, "left");
    open();
    // Both formats run before the check, so the test leaves open which of them clears which
    // leftover.
    generate("HTML");
    generate("XML");
    for (const QString& name : ours)
        EXPECT_FALSE(QFile::exists(folder + '/' + name)) << name.toStdString();
    for (const QString& name : users)
        EXPECT_EQ(test::readFile(folder + '/' + name), "left") << name.toStdString();
}

TEST_F(Output, AnyJobOrStepNameIsAnalyzedRunReportedAndShownWithoutTurningTheText)
{
    // U+202E is the right-to-left override: unless it is contained, it turns the direction of the
    // text that follows it, here the step's name.
    const QString override = QString::fromUtf8("\u202Eevil");
    // Punctuation that could be taken for separators or quoting, names of 150 characters without a
    // place to break, and a name that changes text direction.
    const std::pair<QString, QString> names[] = {
        {"Board, rev A", R"(top,"2" = x)"},
        {QString(150, u'j'), QString(150, u's')},
        {override, "after"},
    };
    for (const auto& [job, step] : names) {
        SCOPED_TRACE(job.toStdString());
        // The names are set before the window opens, so the analyzer, the checklist, the report
        // and the title all meet them.
        sampleJob.job().name = job;
        sampleJob.step().name = step;
        open({.tab = "Netlist"});
        click("actionRun_Netlist_Analyzer");
        EXPECT_TRUE(tree().model()->hasChildren(row(sample::brokenNet)));
        trigger(sample::fabricationChecklist);
        EXPECT_THAT(test::boxTexts(), testing::IsEmpty());

        generate("HTML");
        const QString html = test::readFile(folder + "/report.html");
        const QString title = window().windowTitle();
        if (job == override) {
            // U+2068 and U+2069 open and close a Unicode isolate, which confines the override to
            // the job's name. The step's name "after" is expected without them.
            const QString isolated = QChar(0x2068) + override + QChar(0x2069);
            EXPECT_THAT(html, Holds("</strong>" + isolated + "  <strong>Step: </strong>after<"));
            EXPECT_THAT(title, Holds("[Job: " + isolated + "; Step: after]"));
        } else {
            // Of the characters in these names only the quotation mark needs escaping in HTML, so
            // replacing it alone gives the expected text.
            EXPECT_THAT(
                html, Holds(QString("</strong>%1  <strong>Step: </strong>%2<").arg(job, step).replace("\"", "&quot;")));
            EXPECT_THAT(title, Holds(QString("[Job: %1; Step: %2]").arg(job, step)));
        }
        // A name wider than the page breaks where it must: within a word, and not beyond the header's flex box.
        EXPECT_TRUE(html.contains(R"(<section class="about"><p style="font-size: 120%;"><span style="float:left;">)"));
        // Matching stops at the first "</style>", and [^}]* cannot leave a rule's braces, so the
        // declarations must stand in the same rule. For h1 their order matters too: min-width
        // comes first.
        for (const char* rule : {R"(\.about p > span \{[^}]*overflow-wrap: anywhere;)",
                                 R"(\bh1 \{[^}]*min-width: 0;[^}]*overflow-wrap: anywhere;)"})
            EXPECT_TRUE(QRegularExpression(rule).match(html.section("</style>", 0, 0)).hasMatch()) << rule;
        close();
    }
}

TEST_F(Output, TextsAreNeverMarkupAndBreakNoLineOrColumn)
{
    // Each part aims at another way out of plain text: tags at the HTML, the tab at the columns,
    // and %2 at a QString::arg call that would fill it in.
    const QString hostile = "<script>%2&\t\"</text>";
    const int count = openAndReportCategory(hostile);
    items().first()->addAttribute("Net1", hostile + "\n<img src = \"/etc/passwd\">");
    generate("HTML", [&](QDialog& header) {
        header.findChild<QLineEdit*>("title")->setText(hostile);
        for (auto* description : header.findChildren<QPlainTextEdit*>())
            description->setPlainText(hostile + "\n</text>\n<tab_title>x");
    });

    const QByteArray html = test::readFile(folder + "/report.html");
    EXPECT_THAT(html, Not(Holds("<script")));
    EXPECT_THAT(html, Holds("<h1>&lt;script&gt;%2&amp;&#9;&quot;&lt;/text&gt;</h1>"));
    // Takes all that follows the first "<tab_title>", later ones included. The last character is
    // dropped, as a closing line break would otherwise give an empty extra line.
    const QStringList lines =
        QString(test::readFile(folder + "/ovx_report_intm")).section("<tab_title>", 1).chopped(1).split('\n');
    // The rest of the title line and then one line per result: 4 results give 5 lines. A line
    // break let through from a text would add one.
    EXPECT_EQ(lines.size(), 1 + count);
    for (const QString& line : lines)
        EXPECT_EQ(line.count('\t'), lines.first().count('\t'));
    // The filing was never saved, but neither it nor the generation may count as an unsaved change
    // of the job.
    EXPECT_FALSE(host::hasUnsavedChanges(sampleJob.job()));
}

TEST_F(Output, AnXmlFileIsReplacedOnlyWhenAskedAndMayBeTheJobsOwn)
{
    openAndReportCategory("Still there");
    test::writeFile(folder + "/ovx_report.xml", "older");
    generate("XML", [](QDialog&) { test::answerBox("replace it?", QMessageBox::No); });
    // The call below asks the question anew, so it needs an answer of its own. A No is no failure:
    // the call answers 0 and the older file stays.
    test::answerBox("replace it?", QMessageBox::No);
    EXPECT_EQ(ovx__proxy_generate_ovx_report(windowNumber, "", ""), 0);
    EXPECT_EQ(test::readFile(folder + "/ovx_report.xml"), "older");

    // The output folder becomes the step's own, so the file to replace is the very report file
    // that was just saved. Its contents must outlive being both the job's report and the output.
    folder = sampleJob.step().folder;
    trigger("actionSave_Report");
    generate("XML", [](QDialog&) { test::answerBox("replace it?", QMessageBox::Yes); });
    EXPECT_THAT(test::readFile(reportFile()), Holds("Still there"));
}

TEST_F(Output, ANoLeavesTheJobTheSettingsAndTheFolderAsTheyWere)
{
    openAndReportCategory("Filed before");
    trigger("actionSave_Report");
    // Leaves a page in the folder and settings on disk, which the refusals below must not alter.
    generate("HTML");
    const QString settings = host::homeFolder() + "/user/ovxSettings.ini";
    const QString parameters = test::scratchPath("parameters.ini");
    test::writeFile(parameters, "[Report]\nformat=xml\ntitle=Never asked for\n");
    test::writeFile(folder + "/ovx_report.xml", "older");
    // The page from before this folder kept a record of its source.
    QFile::remove(folder + "/ovx_report_source.json");

    // The user gives the report a new title, and then answers No to the question.
    const auto answeredNo = [&](const char* format, const char* question) {
        // Captures by value, because the function is called long after answeredNo has returned and
        // its parameters are gone.
        return [=, this] {
            generate(format, [=](QDialog& header) {
                header.findChild<QLineEdit*>("title")->setText("Never asked for");
                test::answerBox(question, QMessageBox::No);
            });
            // A fixed 0 that only fits the type of the table. What the dialog route did is judged
            // by the files and settings compared below.
            return 0;
        };
    };
    const struct {
        const char* what;
        std::function<int()> generate;
    } refusals[] = {
        {"the XML file", answeredNo("XML", "replace it?")},
        {"a page of an unknown source", answeredNo("HTML", "holds a report of an unknown job and step")},
        {"without a user",
         [&] { return application.generateReport(sampleJob.step(), parameters, folder, /*replace=*/false); }},
    };
    for (const auto& each : refusals) {
        SCOPED_TRACE(each.what);
        // The case is told by its address, which works because each is a reference into the array.
        // It has to come last: it closes the window that the other two generate from.
        if (&each == &refusals[2]) {
            close();
            sampleJob.reopen();
        }
        // Taken after the window is closed and the job reopened, so that only the generation
        // itself can cause a difference.
        const Files job = filesBelow(sampleJob.folder()), output = filesBelow(folder);
        const QByteArray settingsBefore = test::readFile(settings);
        EXPECT_EQ(each.generate(), &each == &refusals[2] ? OVX_ERR_NO_REPORT : 0);
        EXPECT_THAT(differences(filesBelow(sampleJob.folder()), job), testing::IsEmpty());
        EXPECT_THAT(differences(filesBelow(folder), output), testing::IsEmpty());
        EXPECT_EQ(test::readFile(settings), settingsBefore);
    }
}

TEST_F(Output, AReportThatCouldNotBeWrittenLeavesTheSettingsAsTheyWere)
{
    open();
    generate("HTML");
    close();
    sampleJob.reopen();
    const QString settings = host::homeFolder() + "/user/ovxSettings.ini";
    const QByteArray before = test::readFile(settings);
    const QString parameters = test::scratchPath("parameters.ini");
    test::writeFile(parameters, "[Report]\ntitle=Never written\n");
    // A folder with something in it takes the place of the page, so the page can neither be
    // written there nor take its place as a file.
    QFile::remove(folder + "/report.html");
    QDir().mkpath(folder + "/report.html/inside");

    // Permission to replace is given, so the failure comes from the writing and not from a
    // question answered No.
    EXPECT_NE(application.generateReport(sampleJob.step(), parameters, folder, /*replace=*/true), 0);
    EXPECT_EQ(test::readFile(settings), before);
}

TEST_F(Output, ARecordOfThePageThatIsNoSmallFileOfOursIsThatOfAnUnknownReport)
{
    open();
    generate("HTML");
    const QString record = folder + "/ovx_report_source.json";
    const QByteArray ours = test::readFile(record);
    ASSERT_THAT(ours, Holds("rev_a"));
    const QString copy = test::scratchPath("record.json");
    test::writeFile(copy, ours);
    // The first two hold a valid record of this very step, so only being a link or being too large
    // can disqualify them. The padding of 20000 spaces goes before the closing brace, where JSON
    // ignores it. Opening a pipe without a writer blocks and /dev/zero never ends, so a careless
    // read would hang the test.
    const struct {
        const char* what;
        std::function<void()> put;
    } records[] = {
        {"a link to a record of this step", [&] { ASSERT_TRUE(QFile::link(copy, record)); }},
        {"a record of this step beyond the size of any",
         [&] { test::writeFile(record, ours.chopped(2) + QByteArray(20000, ' ') + "}\n"); }},
        {"none", [] {}},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(record), 0666), 0); }},
        {"a link to an endless device", [&] { ASSERT_TRUE(QFile::link("/dev/zero", record)); }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(record)); }},
    };
    for (const auto& each : records) {
        SCOPED_TRACE(each.what);
        // The first line clears away a folder, the second a file, a link or a pipe. QFile::link
        // and mkfifo fail if the name is still taken.
        QDir(record).removeRecursively();
        QFile::remove(record);
        each.put();
        const QByteArray page = test::readFile(folder + "/report.html");
        generate("HTML",
                 [](QDialog&) { test::answerBox("holds a report of an unknown job and step", QMessageBox::No); });
        EXPECT_EQ(test::readFile(folder + "/report.html"), page);
    }
}

TEST_F(Output, AReportOfAnotherJobOrStepInTheRememberedFolderIsReplacedOnlyAfterAYes)
{
    // Another copy of the sample is another job under the same names.
    const QString secondJobFolder = test::scratchPath("second/sample");
    // Copied before anything is filed, so the second job has no results in its report.
    test::copyFolder(sampleJob.folder(), secondJobFolder);
    // Lives outside the lambda that fills it, because the step handed out by reference belongs to
    // this job.
    std::unique_ptr<host::Job> secondJob;
    const struct {
        const char* what;
        // Called only when its case is reached: the second one closes the sample job, which the
        // first still needs, so their order is fixed.
        std::function<const host::Step&()> other;
    } cases[] = {
        {"another step", [&]() -> const host::Step& { return sampleJob.revisionStep(); }},
        {"another job",
         [&]() -> const host::Step& {
             sampleJob.close();
             EXPECT_EQ(host::readJob(secondJobFolder, &secondJob), 0);
             return *secondJob->steps.at(0);
         }},
    };
    // Without an answer no box is announced. The folder is checked rather than set, since the
    // dialog must offer the remembered one by itself.
    const auto generateInRememberedFolder = [&](std::optional<QMessageBox::StandardButton> answer) {
        test::answerDialog([&, answer](QDialog& header) {
            EXPECT_EQ(header.findChild<QLineEdit*>("folder")->text(), folder);
            if (answer)
                test::answerBox("holds the report of job sample, step rev_a", *answer);
            header.accept();
        });
        trigger("actionGenerate_Report");
    };

    const int count = openAndReportCategory();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        folder += "+";
        open();
        generate("HTML");
        const Files first = filesBelow(folder);
        ASSERT_EQ(test::readFile(folder + "/report.html").count("<span class=\"level "), count);
        ASSERT_EQ(QDir(folder).entryList({"boardView?_*.jpg"}).size(), 2);
        close();

        open(each.other());
        generateInRememberedFolder(QMessageBox::No);
        EXPECT_THAT(differences(filesBelow(folder), first), testing::IsEmpty());
        generateInRememberedFolder(QMessageBox::Yes);
        // The other step or job has nothing reported, so a page without results shows that the
        // first report has given way.
        EXPECT_EQ(test::readFile(folder + "/report.html").count("<span class=\"level "), 0);
        // Its own report it replaces as before.
        generateInRememberedFolder(std::nullopt);
        EXPECT_EQ(QDir(folder).entryList({"boardView?_*.jpg"}).size(), 2);
        close();
    }
    // Comes while secondJob, a local of this test, still exists.
    host::closeAllEditors();
}

TEST_F(Output, AGenerationThatWroteNothingGivesOneMessageAndAStatus)
{
    struct Case {
        const char* format;
        QString message;
        std::function<void()> obstruct;
    };
    // Holds folder by reference and path by value: each obstruction lands in the folder of its own
    // case, although the table is built before the first "+". An empty path puts a file where the
    // folder itself should be.
    const auto fileAt = [&](const char* path) { return [&, path] { test::writeFile(folder + path, "x"); }; };
    const auto failing = [](const char* function) { return [function] { host::failOnce(function, QOR_ERR_WRITE); }; };
    const Case cases[] = {
        {"HTML", "Unable to create path", fileAt("")},
        {"XML", "Unable to create path", fileAt("")},
        {"HTML", "ovx_report_intm is a folder, not a file of the report", fileAt("/ovx_report_intm/x")},
        {"HTML", "Error while writing", failing("qor__unix_write")},
        {"HTML", "Cannot write", fileAt("/report.html/x")},
        {"HTML", "could not be written", failing("iol__html_set_report_headings")},
        {"XML", "ovx_report.xml",
         [&] { fileAt("/ovx_report.xml/x")(), test::answerBox("replace it?", QMessageBox::Yes); }},
    };
    openAndReportCategory();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.message.toStdString());
        folder += "+";
        // Called before each of the two generations, as both need the obstruction and an answer.
        // Obstructing comes first, so the last case announces its replace question ahead of the
        // error, in the order they appear.
        const auto prepare = [&] {
            each.obstruct();
            test::answerBox(each.message);
        };
        generate(each.format, [&](QDialog&) { prepare(); });
        prepare();
        // The menu action gives only the message, so the same failure is provoked again through
        // the call that answers a status.
        EXPECT_EQ(ovx__proxy_generate_ovx_report(windowNumber, "", ""), OVX_ERR_NO_REPORT);
    }
}

TEST_F(Output, NothingIsWrittenOrDeletedThroughALinkInTheReportFolder)
{
    openAndReportCategory();
    const QString outside = test::scratchPath("outside");
    test::writeFile(outside + "/keep.txt", "Not the report's\n");
    test::writeFile(outside + "/1.jpg", "Not one of its pictures\n");
    const Files untouched = filesBelow(outside);
    const struct {
        const char* name;
        const char* format;
        bool toFolder;
    } links[] = {
        {"ovx_report_pictures", "HTML", true},
        {"report.html", "HTML", false},
        {"ovx_report_intm", "HTML", false},
        {"ovx_report.xml", "XML", false},
    };
    for (const auto& [name, format, toFolder] : links) {
        SCOPED_TRACE(name);
        folder += "+";
        const QString path = folder + '/' + name;
        QDir().mkpath(folder);
        // The links lead to things that exist, so writing or deleting through one would show as a
        // change in the outside folder.
        ASSERT_TRUE(QFile::link(toFolder ? outside : outside + "/keep.txt", path));
        const auto refusal = [&] { test::answerBox(QString(name) + " is a symbolic link"); };
        generate(format, [&](QDialog&) { refusal(); });
        refusal();
        EXPECT_EQ(ovx__proxy_generate_ovx_report(windowNumber, "", ""), OVX_ERR_NO_REPORT);
        EXPECT_EQ(filesBelow(outside), untouched);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
    }

    // A file that is written where it lies, and has a second name outside, gives way to a new one.
    folder += "+";
    QDir().mkpath(folder);
    // A hard link is a second name of the same file and no symbolic link, so it is not refused.
    // Writing into it in place would change keep.txt as well.
    ASSERT_EQ(link(QFile::encodeName(outside + "/keep.txt"), QFile::encodeName(folder + "/ovx_report_intm")), 0);
    generate("HTML");
    EXPECT_EQ(filesBelow(outside), untouched);
    EXPECT_THAT(test::readFile(folder + "/report.html"), Holds("Too narrow"));
}

TEST_F(Output, WithoutAUserNothingIsAskedReplacedOrReset)
{
    openAndReportCategory();
    trigger("actionSave_Report");
    const QString parameters = test::scratchPath("parameters.ini");
    test::writeFile(parameters, "[Report]\nformat=xml\n");
    // Reopening the job makes each generation start from the report on disk, which is why the
    // report is saved first.
    const auto generateUnattended = [&](bool replace = false) {
        close();
        sampleJob.reopen();
        return application.generateReport(sampleJob.step(), parameters, folder, replace);
    };
    EXPECT_EQ(generateUnattended(), 0);
    EXPECT_THAT(test::readFile(folder + "/ovx_report.xml"), Holds("Too narrow"));
    EXPECT_EQ(generateUnattended(), OVX_ERR_NO_REPORT);
    EXPECT_THAT(test::log(), Holds("replace it? No."));
    // Told to replace, it does so for that generation only.
    EXPECT_EQ(generateUnattended(/*replace=*/true), 0);
    EXPECT_THAT(test::log(), Holds("replace it? Yes."));
    EXPECT_EQ(generateUnattended(), OVX_ERR_NO_REPORT);

    const QByteArray whole = test::readFile(reportFile());
    // One report is cut short by 30 bytes, the other has its measurement tags renamed. The latter
    // works on a copy, since replace changes its array in place.
    for (const QByteArray& unsound : {whole.chopped(30), QByteArray(whole).replace("<Measurement ", "<Other ")}) {
        test::writeFile(reportFile(), unsound);
        EXPECT_EQ(generateUnattended(), OVX_ERR_BAD_REPORT);
        // A report that cannot be read stays byte for byte as it was and is not replaced by an
        // empty one.
        EXPECT_EQ(test::readFile(reportFile()), unsound);
        EXPECT_FALSE(host::hasUnsavedChanges(sampleJob.job()));
    }
}

TEST_F(Output, ACancelledHeaderDialogChangesNothing)
{
    open();
    test::answerDialog([](QDialog& header) {
        header.findChild<QLineEdit*>("title")->setText("Abandoned");
        header.reject();
    });
    trigger("actionGenerate_Report");
    // Generates without the dialog, so a title kept from the cancelled one would show up in this
    // page.
    ASSERT_EQ(ovx__proxy_generate_ovx_report(windowNumber, "", qUtf8Printable(folder)), 0);
    EXPECT_THAT(test::readFile(folder + "/report.html"), Not(Holds("Abandoned")));
}

} // namespace
