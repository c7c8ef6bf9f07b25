/*
 * Checks how a report travels from the item tree of RepModel to XML, to flat text and on to an
 * HTML page, and how the header dialogue takes its settings from a file. The fixture gives each
 * model test a fresh tree and a path to save to. Model tests change the tree and compare it with
 * what is found, written or read back; the HTML tests write the intermediate text by hand and look
 * at the finished page. The seam's list of called functions tells which of the two XML readers did
 * the work.
 */
#include "host/iol.h"
#include "host/src/lowlevel/failure.h"
#include "host/vwr.h"
#include "tests/support/support.h"

#include <QBuffer>
#include <QImage>
#include <QSettings>
#include <QXmlStreamWriter>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

RepItemData level(const QString& name, const QString& type = "Layer")
{
    RepItemData data("Level", "name", name);
    data.addAttribute("type", type);
    return data;
}

struct ReportModel : testing::Test {
    // Finds a child of the parent by tag and name or makes it, so adding the same data twice
    // yields the same item.
    RepItem* add(RepItem* parent, const RepItemData& data) { return model.findOrAddRepItem(parent, data, "name"); }

    QStringList childNames() const
    {
        QStringList names;
        top->attributeList("Level", "name", names);
        return names;
    }

    RepModel model{"Report"};
    // The item is looked up in the model, so it has to be declared after it: members are
    // initialised in the order of their declaration.
    RepItem* top = model.findRepItem("Report");
    const QString path = test::scratchPath("report.xml");
};

TEST_F(ReportModel, ItemsAreFoundByNameWhileNamesakesComeAndGo)
{
    RepItem* first = add(add(top, level("a")), level("same"));
    RepItem* second = add(add(top, level("b")), level("same"));
    EXPECT_NE(first, second);
    // The same name under the same parent is the same item, while under another parent it is a new
    // one.
    EXPECT_EQ(add(model.repItemParent(second), level("same")), second);

    // Removing "a" takes its child along. The search by name must then arrive at the remaining
    // namesake and not at the removed item.
    model.removeFromReport(model.repItemParent(first));
    EXPECT_EQ(model.findRepItem(level("same"), "name"), second);
    // Renaming an item that is already in the tree must move it in the search too: the old name
    // finds nothing, the new one finds it. The tag counts as well, so a Measurement of that name
    // is not found.
    second->addAttribute("name", "renamed");
    EXPECT_EQ(model.findRepItem(level("same"), "name"), nullptr);
    EXPECT_EQ(model.findRepItem(level("renamed"), "name"), second);
    EXPECT_EQ(model.findRepItem({"Measurement", "name", "renamed"}, "name"), nullptr);
}

TEST_F(ReportModel, IssuesStayInOrderOfSeverityWhenRatedAgain)
{
    const QStringList severities{"Critical", "High", "Medium", "Low"};
    const auto rate = [&](const QString& name, int severity) {
        // The ranks below the given one, before which the item belongs. For High these are Medium
        // and Low, so it goes behind its equals and ahead of the first lower one.
        const QStringList lower = severities.mid(severity + 1);
        model.findOrAddRepItemSorted(top, level(name), "name", "rank", lower)
            ->addAttributeSorted("rank", severities[severity], lower);
    };
    rate("a", 1);
    rate("b", 0);
    rate("c", 3);
    rate("d", 1);
    // Rating "a" with the rank it already has must not move it behind "d", its equal.
    rate("a", 1);
    EXPECT_THAT(childNames(), ElementsAre("b", "a", "d", "c"));
    // As Medium, "b" moves behind "d" and ahead of "c", giving a, d, b, c. Then "c" becomes
    // Critical and goes to the front.
    rate("b", 2);
    rate("c", 0);
    EXPECT_THAT(childNames(), ElementsAre("c", "a", "d", "b"));
}

TEST_F(ReportModel, AnyTextAndPictureComeBackFromTheFile)
{
    // Several of these cannot stand in XML as they are: control characters, half a surrogate pair
    // and U+FFFF. Others are easily changed on the way, such as line ends, outer blanks and a
    // leading byte order mark. A replacement character followed by four digits must come back as
    // just that.
    const QStringList names{"<a href=\"x\">&amp;",
                            " two\nlines\r\n\tand blanks ",
                            QString("nul") + QChar(0) + "\x1b",
                            QString(QChar(0xd800)) + QChar(0xffff),
                            QChar(0xfffd) + QString("0041"),
                            "µ 🔍",
                            QChar(0xfeff) + QString("marked"),
                            ""};
    for (const QString& name : names)
        add(top, level(name));
    // JPEG has no transparency, so a clear picture has to be laid on white before it is stored;
    // otherwise it could come back black.
    QImage clear(30, 20, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    model.addRepItem(top, "Logo", "image", clear);

    ASSERT_EQ(model.saveReport(path), 0);
    // Forgets the calls made while saving, so the list checked below covers the loading alone.
    host::resetSeam();
    ASSERT_EQ(model.loadReport(path), 0);
    EXPECT_THAT(host::calledFunctions(), Not(Contains("readByParser"))) << "Qt's reader was needed";
    EXPECT_EQ(childNames(), names);
    const QByteArray jpeg = QByteArray::fromBase64(model.findRepItem("Logo")->attribute("image").toLatin1());
    EXPECT_EQ(QImage::fromData(jpeg, "JPEG").pixelColor(29, 19), QColor(Qt::white));
}

/// What Qt's own XML writer makes of the model, which readers of the file may rely on.
QByteArray asQtWritesIt(const RepItem& top)
{
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    // The lambda calls itself for the children, so it needs a named type that it can capture by
    // reference.
    const std::function<void(const RepItem&)> write = [&](const RepItem& item) {
        xml.writeStartElement(item.data()->tag());
        item.data()->attributes()->forEach([&](QByteArrayView name, QByteArrayView stored) {
            xml.writeAttribute(QString::fromUtf8(name), QString::fromUtf8(stored));
        });
        for (const auto& child : item.children())
            write(*child);
        xml.writeEndElement();
    };
    write(top);
    xml.writeEndDocument();
    return content;
}

TEST_F(ReportModel, TheFileIsLaidOutAsQtsWriterDoesAndReadsTheSameInAnyLayout)
{
    // Brings together what an attribute must escape (angle bracket, ampersand, double quote, tab
    // and line end) and an apostrophe.
    RepItem* issue = add(top, level("a < b & \"c\" > 'd'\tand\r\nmore", "Issue"));
    add(issue, {"Measurement", "name", QString("µ ") + QChar(0x1b) + QChar(0xfffd) + "🔍"})->addAttribute("Range", "");
    add(add(issue, level("x")), level("y"));
    model.addRepItem(top, "Empty", {}, QString());
    const QByteArray written = model.toXml();
    // An assertion, because the replacements below look for pieces of exactly this layout and
    // would silently change nothing in another.
    ASSERT_EQ(written, asQtWritesIt(*top));

    // As another program might lay it out: other quotes, indents and line ends, references, a comment.
    QByteArray other = written;
    // The apostrophes around d are turned into references because the value is about to be
    // enclosed in single quotes. Its opening quote is changed here and its closing one in the next
    // statement, and both are needed for valid XML.
    other.replace("\n", "\r\n  ").replace("'d'", "&apos;d&apos;").replace("\"a &lt;", "'a &#60;");
    other.replace("more\"", "more'");
    other.replace("<Empty/>", "<Empty ></Empty><!-- none -->").replace("name=\"x\"", "name = \"&#x78;\"");
    for (const QByteArray& content : {written, other}) {
        test::writeFile(path, content);
        host::resetSeam();
        ASSERT_EQ(model.loadReport(path), 0);
        EXPECT_EQ(model.toXml(), written) << content.toStdString();
        // The model's own layout has to be read without Qt's parser, and the foreign one has to
        // fall back to it. Both lead to the same tree.
        EXPECT_EQ(host::calledFunctions().contains("readByParser"), content == other);
    }
}

TEST_F(ReportModel, ADamagedFileLeavesNothingHalfRead)
{
    // Besides the bad bytes there are an empty file, one cut off within a tag, one with a second
    // root, and 200000 nested elements, which could exhaust the stack of a reader that calls
    // itself for each level.
    for (const QByteArray& content :
         {QByteArray(), QByteArray("<Report><Level name='a'/><Level na"),
          QByteArray("<Report><Level name='a'/></Report><x/>"),
          // Bytes that are no UTF-8, in the layout of the written file: a stray byte, an overlong form, a surrogate.
          QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report name=\"\xff\"/>\n"),
          QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report name=\"\xc0\xaf\"/>\n"),
          QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report name=\"\xed\xa0\x80\"/>\n"),
          QByteArray("<Level>").repeated(200000) + QByteArray("</Level>").repeated(200000)}) {
        test::writeFile(path, content);
        EXPECT_EQ(model.loadReport(path), QOR_ERR_FORMAT);
        // In the cut file the first Level is complete before the damage begins. It must not stay
        // in the model either.
        EXPECT_TRUE(top->children().empty());
    }
}

TEST_F(ReportModel, ARowTakesEachCellFromTheNearestItemThatHasIt)
{
    // Tabs and line ends separate the cells and rows of the flat text, so those within a name are
    // written as a reference and a break.
    RepItem* issue = add(top, level("too\tclose\n<b>", "Issue"));
    issue->addAttribute("Range", "outer");
    add(issue, {"Measurement", "name", "1"})->addAttribute("Range", "own");
    add(issue, {"Measurement", "name", "2"});
    add(top, level("without results", "Issue"));

    QBuffer text;
    text.open(QIODevice::WriteOnly);
    ASSERT_EQ(model.saveReportInFlatText(test::scratchPath("out"), text, {"Range", "Net1", "Issue"}), 0);
    // Each Measurement makes a row. The first has its own Range, the second takes "outer" from its
    // issue; Net1 is found nowhere and leaves an empty cell. The issue without measurements gives
    // no row.
    EXPECT_EQ(text.data(), "own\t\ttoo&#9;close<br>&lt;b&gt;\nouter\t\ttoo&#9;close<br>&lt;b&gt;\n");
}

TEST(HtmlWriter, APictureOfAGroupIsInThePageOnce)
{
    // A report without ranges has its column all the same, empty, which the table leaves out with its spans.
    for (const QByteArray& range : {QByteArray(), QByteArray("Range\t")}) {
        SCOPED_TRACE(range.isEmpty() ? "no column of ranges" : "a column of ranges without any");
        const QString dir = test::scratchPath("out");
        test::writeFile(dir + "/group.jpg", "picture");
        // Keeps the rows in step with the heading: where the column of ranges exists, each row
        // needs a tab for its empty cell.
        const QByteArray empty = range.isEmpty() ? "" : "\t";
        test::writeFile(dir + "/intm",
                        "<title>\tT\n<text>\n</text>\n<tab_title>Layer\t" + range + "Image\n"
                            + QByteArray("top\t" + empty + "<img src = \"group.jpg\">\n").repeated(3) + "bottom\t"
                            + empty + "\n");
        ASSERT_EQ(iol__html_create_report(dir + "/intm", dir), 0);

        const QByteArray html = test::readFile(dir + "/report.html");
        // Three rows show the same picture, so it is embedded once, in a cell that spans the
        // three. The row for "bottom" has no picture and gets an empty cell outside that span.
        EXPECT_EQ(html.count(QByteArray("picture").toBase64()), 1);
        EXPECT_EQ(html.count("rowspan="), 1);
        EXPECT_THAT(html, Holds("rowspan=\"3\""));
        EXPECT_THAT(html, Holds("<td>bottom</td><td></td></tr>"));
        EXPECT_THAT(html, Not(Holds("group.jpg")));
        EXPECT_THAT(html, Not(Holds("<th>Range</th>")));
    }
}

TEST(HtmlWriter, EachIssueSpansItsOwnRowsUpToWhatHtmlAllows)
{
    const QString dir = test::scratchPath("out");
    // HTML allows a cell to span at most 65534 rows. This run is one longer, so it has to be
    // split.
    const QByteArray longRun = QByteArray("C\tnear\n").repeated(65535);
    test::writeFile(dir + "/intm",
                    "<title>\tT\n<text>\n</text>\n<tab_title>Issue\tRange\nA\tnear\nA\tnear\nB\tnear\n" + longRun
                        + "C\tfar");
    ASSERT_EQ(iol__html_create_report(dir + "/intm", dir), 0);

    const QByteArray html = test::readFile(dir + "/report.html");
    EXPECT_THAT(html, Holds("<tr><td></td><td><a href=\"#issue1\">A</a></td><td></td><td class=\"number\">2</td>"));
    EXPECT_THAT(html, Holds("1 result</small>"));
    EXPECT_THAT(html, Holds("65535 results</small>"));
    // The cells all read "near", yet a span ends with its issue: A has 2 rows, B has 1, and C has
    // 65534 and a remaining 1. That makes two spans of a single row.
    EXPECT_EQ(html.count("rowspan=\"2\">near"), 1);
    EXPECT_EQ(html.count("rowspan=\"1\">near"), 2);
    EXPECT_EQ(html.count("rowspan=\"65534\">near"), 1);
    // The last line has no line end, so it is taken as incomplete and left out. This is also why C
    // counts 65535 results and not one more.
    EXPECT_THAT(html, Not(Holds("far")));
}

TEST(ReportHeader, TheDocumentedParametersSetTheirFieldsAndLeaveTheRest)
{
    // Takes the text between the first pair of code fences in the documentation, without the three
    // characters after the opening fence. The documented example is thus tested itself, and a
    // change to it must keep to the values below.
    const QString example = QString(test::readFile(test::sourcePath("docs/report.md"))).section("```", 1, 1).mid(3);
    test::writeFile(test::scratchPath("parameters.ini"), example.toUtf8());
    const QSettings parameters(test::scratchPath("parameters.ini"), QSettings::IniFormat);

    ReportHeaderDialogue header(nullptr, {});
    // The columns on offer have to be known before the settings are restored. The settings then
    // choose among them and set their order: Net1 drops out and Issue moves to the front.
    header.initReportColumnsList({"Image", "Layer", "Net1", "Issue"});
    header.restoreReportHeaderSettings(&parameters);
    EXPECT_EQ(header.title(), "Design review, revision A");
    // A semicolon can end a value in an INI file, so the text behind it shows that the description
    // was read whole.
    EXPECT_THAT(header.description(), Holds("order; please"));
    EXPECT_THAT(header.reportColumns(), ElementsAre("Issue", "Layer", "Image"));
    EXPECT_TRUE(header.showTopSide());
    EXPECT_FALSE(header.showBottomSide());
    EXPECT_EQ(header.reportFormat(), ReportHeaderDialogue::Html);
}

} // namespace
