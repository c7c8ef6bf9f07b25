/*
 * Checks how the assessment area file is read, questioned, edited and saved. On disk the XML is
 * compressed and then encrypted, and the helpers build such files, or damaged ones, in the same
 * order. A loaded manager answers which area an action and category belong to and with what
 * weight, and hands out its document for editing. The saving tests let single host functions fail
 * and then compare the file and its .bak with the bytes from before. The log is shared by all
 * steps of a test, so loops look only at what was added since their own start.
 */
#include "host/qor.h"
#include "host/src/lowlevel/failure.h"
#include "ovx/data/ovx_aafile.h"
#include "ovx/data/ovx_aaman.h"
#include "tests/support/support.h"

#include <QDir>
#include <QtEndian>

using testing::AllOf;
using testing::ElementsAre;

namespace {

QByteArray packed(const QByteArray& plain)
{
    QByteArray bytes;
    // A function that returns a value cannot use the ASSERT macros, so a failure is recorded here
    // and the test goes on.
    EXPECT_EQ(qor__compress_gzip_buffer(plain, &bytes), 0);
    return bytes;
}

QByteArray sealed(const QByteArray& plain)
{
    QByteArray bytes;
    EXPECT_EQ(qor__crypt_encrypt_buffer(plain, &bytes), 0);
    return bytes;
}

// The entries overlap on purpose. Pad2Pad fits a name and a pattern in Etch and a name in Solder,
// Ring is both excluded and weighted, and "twice" is defined two times. The line breaks count too,
// because a test below expects an error at a certain line.
const QByteArray definitions = R"(<aaOVXRoot>
 <!-- kept by hand -->
 <AssessmentAreas>
  <Etch>
   <RegularAction name="copper" weight="40">
    <ExcludedCategories><Category name="Drill*"/><Category name="Ring"/></ExcludedCategories>
    <WeightOverwrite weight="80">
     <Category name="Pad2Pad"/><Category name="pad*" weight="70"/><Category name="ring"/>
    </WeightOverwrite>
   </RegularAction>
   <Group><RegularAction name="free" weight=""/></Group>
   <PartialAction name="twice"><Categories><Category name="a"/></Categories></PartialAction>
   <RegularAction name="twice"/>
  </Etch>
  <Solder>
   <PartialAction name="copper">
    <Categories weight="30"><Category name="*Size"/><Category name="pad2pad"/><Category name="x?"/></Categories>
   </PartialAction>
  </Solder>
  <Basic><RegularAction name="basic"/></Basic>
 </AssessmentAreas>
 <ExcludedChecklists><Checklist name="Prüfung"/><Checklist name="old"/></ExcludedChecklists>
</aaOVXRoot>)";

class AreaFile : public testing::Test {
protected:
    bool loadBytes(const QByteArray& bytes)
    {
        test::writeFile(path, bytes);
        return manager.load(path);
    }
    bool load(const QByteArray& xml) { return loadBytes(sealed(packed(xml))); }

    struct Filing {
        const char* action;
        const char* key;
        AssessmentArea::AssessmentAreaType area;
        int weight;
    };
    void expectFiled(std::initializer_list<Filing> cases) const
    {
        for (const auto& c : cases) {
            EXPECT_EQ(manager.areaTypeOfAction(c.action, c.key), c.area) << c.action << ' ' << c.key;
            EXPECT_EQ(manager.weight(c.area, c.action, c.key), c.weight) << c.action << ' ' << c.key;
        }
    }

    const QString path = test::scratchPath("areas/%1/aaOvx.xmlz");
    AaManager manager;
};

TEST_F(AreaFile, GivesEachCategoryItsAreaAndWeight)
{
    ASSERT_TRUE(load(definitions));
    expectFiled({
        {"copper", "x:PAD2PAD;y", AssessmentArea::Etch, 80}, // the name before the pattern, the first area of two
        {"copper", "x:pad2line;y", AssessmentArea::Etch, 70},
        {"copper", "x:other;y", AssessmentArea::Etch, 40},
        {"copper", "x:DRILLSIZE;y", AssessmentArea::Solder, 30},
        {"copper", "x:ring;y", AssessmentArea::Undefined, 50}, // exclusion before weight
        {"Copper", "x:other;y", AssessmentArea::Undefined, 50},
        {"free", "any", AssessmentArea::Etch, 0},
        {"twice", "a", AssessmentArea::Etch, 50},
        {"twice", "b", AssessmentArea::Undefined, 50},
        {"basic", "a", AssessmentArea::Undefined, 50},
    });
    // An area that does not hold the category answers -1, as does a number that is no area. This
    // differs from the 50 that Undefined gives.
    EXPECT_EQ(manager.weight(AssessmentArea::Etch, "copper", "drillsize"), -1);
    EXPECT_EQ(manager.weight(AssessmentArea::AssessmentAreaType(12), "copper", "other"), -1);
    EXPECT_FALSE(manager.areaContains(AssessmentArea::Solder, "copper", "xy")) << "only a star makes a pattern";
    EXPECT_TRUE(manager.isAreaEmpty(AssessmentArea::Handling));
    EXPECT_FALSE(manager.isAreaEmpty(AssessmentArea::Undefined));
    EXPECT_THAT(*manager.excludedChecklists(), ElementsAre("Prüfung", "old"));
}

TEST_F(AreaFile, TheDocumentedExampleSaysWhatItsTextSays)
{
    const QByteArray text = test::readFile(test::sourcePath("docs/area-file.md"));
    // Takes the first XML block of the document, from the line after its opening fence up to the
    // closing one. An edit of that example has to be matched by the table below.
    const qsizetype start = text.indexOf('\n', text.indexOf("```xml"));
    ASSERT_TRUE(load(text.mid(start, text.indexOf("```", start) - start)));
    expectFiled({
        {"copper_spacing", ":pad_to_pad;", AssessmentArea::Etch, 60},
        {"copper_spacing", ":Track_to_track;", AssessmentArea::Etch, 70},
        {"copper_spacing", ":copper_to_edge;", AssessmentArea::Undefined, 50},
        {"hole_checks", ":via_ring;", AssessmentArea::Etch, 40},
        {"hole_checks", ":mounting_hole;", AssessmentArea::Undefined, 50},
        {"routing_survey", ":stub;", AssessmentArea::Undefined, 50},
    });
    EXPECT_THAT(*manager.excludedChecklists(), ElementsAre("draft"));
}

TEST(CategoryKey, HoldsTheNameBetweenColonAndSemicolon)
{
    // The name starts after the colon, or at the beginning if there is none, and ends at the next
    // semicolon. A semicolon before the colon does not count: "a;x:b" still gives b.
    for (const char* key : {"a:b;c", "a:b", "b;c", "b", ";x:b", "a;x:b"})
        EXPECT_EQ(AaManager::categoryFromKey(key), "b") << key;
    EXPECT_EQ(AaManager::categoryFromKey("a:;c"), "");
}

TEST_F(AreaFile, NamesWhatIsWrongWithAnActionAndKeepsWhatCameBefore)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<RegularAction/>", R"(Missing required attribute of action: "name" at line 3)"},
        {"<PartialAction name=''/>", R"(at line 3. Error reading string attribute "name")"},
        {"<RegularAction name='a' weight='5x'/>", R"(Error reading action int attribute "weight")"},
        {"<RegularAction name='a'><ExcludedCategories><Category/></ExcludedCategories></RegularAction>",
         "Cannot define RegularAction at line 3. Excluded category name missing"},
        {"<RegularAction name='a'>\n<WeightOverwrite weight='x'/></RegularAction>",
         "at line 3. Error reading WeightOverwrite int attribute"},
        {"<PartialAction name='a'><Categories weight='x'/></PartialAction>", "reading PartialAction int attribute"},
        {"<PartialAction name='a'><Categories><Category name='' weight='x'/></Categories></PartialAction>",
         "Error reading category int attribute"},
        {"<PartialAction name='a'><Categories><Category/></Categories></PartialAction>",
         "Cannot define PartialAction at line 3. Name for category in Categories missing"},
    };
    for (const auto& [action, message] : cases) {
        ASSERT_TRUE(load(definitions));
        const qsizetype before = test::log().size();
        EXPECT_FALSE(load("<AssessmentAreas><Quality><RegularAction name='late'/></Quality>\n"
                          "<Etch><RegularAction name='early'/></Etch><Solder>\n"
                          + QByteArray(action) + "</Solder></AssessmentAreas>"));
        EXPECT_THAT(test::log().mid(before),
                    AllOf(Holds(message), Holds("Cannot define assessment area at line 2."),
                          Holds("Missing assessment area Solder definition.")));
        EXPECT_EQ(manager.areaTypeOfAction("early", "c"), AssessmentArea::Etch);
        EXPECT_TRUE(manager.isAreaEmpty(AssessmentArea::Quality));
        // These two come from the load before, as the failed one did not get as far as the
        // checklists.
        EXPECT_EQ(manager.excludedChecklists()->size(), 2);
    }
}

TEST_F(AreaFile, RefusesDamagedFiles)
{
    const QByteArray whole = sealed(packed(definitions));
    QByteArray flipped = whole;
    flipped[whole.size() / 2] = char(whole[whole.size() / 2] ^ 4);
    // A gzip stream ends with the length of the plain data in four little-endian bytes. One claim
    // is close to 4 GiB and the other far below the real length; both must be refused before the
    // data reaches the parser.
    const auto claiming = [](quint32 length) {
        QByteArray bytes = packed(definitions);
        qToLittleEndian(length, bytes.end() - sizeof length);
        return sealed(bytes);
    };
    // Encrypted text that is not compressed is passed on as it is, so the last three cases get as
    // far as the parser or the reader behind it.
    const std::pair<QByteArray, const char*> cases[] = {
        {"", "Empty assessment area file."},
        {whole.left(3), "Decryption error"},
        {whole.chopped(1), "Decryption error"},
        {flipped, "Decryption error"},
        {claiming(0xfffffff0), "Illegal header of compressed buffer. Error"},
        {claiming(10), "Illegal header of compressed buffer. Error"},
        {sealed(""), "Cannot parse"},
        {sealed("no XML"), "Cannot parse"},
        {sealed("<r><AssessmentAreas/><ExcludedChecklists>\n<Checklist/></ExcludedChecklists></r>"),
         "Illegal excluded checklist name at line 2."},
    };
    for (const auto& [bytes, message] : cases) {
        const qsizetype before = test::log().size();
        EXPECT_FALSE(loadBytes(bytes)) << message;
        EXPECT_THAT(test::log().mid(before), Holds(message));
    }
    EXPECT_FALSE(load("<r><AssessmentAreas/><AssessmentAreas/></r>"));
    EXPECT_FALSE(manager.load(test::scratchPath("missing")));
    // A manager that has not loaded anything has no file to read again.
    EXPECT_FALSE(AaManager().reload());
}

TEST_F(AreaFile, TruncatedTextFailsButKeepsWhatWasRead)
{
    EXPECT_FALSE(load(definitions.left(definitions.indexOf("<Solder>"))));
    EXPECT_THAT(test::log(), Holds("Cannot parse " + path + " at line 15."));
    EXPECT_EQ(manager.weight(AssessmentArea::Etch, "copper", "pad2pad"), 80);
}

TEST_F(AreaFile, RepairsTheRootAndAddsTheListOfExcludedChecklists)
{
    ASSERT_TRUE(load("<AssessmentAreas/>"));
    // Reading the file back shows that the added root and list were written and do not exist in
    // memory alone.
    ASSERT_TRUE(manager.save() && manager.reload());
    EXPECT_EQ(manager.document()->toString(-1), "<aaOVXRoot><AssessmentAreas/><ExcludedChecklists/></aaOVXRoot>");
}

TEST_F(AreaFile, SavesEditsAndCommentsAndKeepsTheFormerFileAsBackup)
{
    ASSERT_TRUE(load(definitions));
    const QByteArray former = test::readFile(path);
    test::writeFile(path + ".bak", "older");
    // A QDom element is a handle to the node in the document, so this changes what the manager
    // saves. The first RegularAction is "copper".
    manager.document()->elementsByTagName("RegularAction").at(0).toElement().setAttribute("weight", 41);

    // Without compression the file is still good.
    host::failOnce("qor__compress_gzip_buffer", QOR_ERR_COMPRESSION);
    ASSERT_TRUE(manager.save());
    EXPECT_THAT(test::log(), Holds("File " + path + " compression failed. Error 100011."));
    EXPECT_EQ(test::readFile(path + ".bak"), former);

    ASSERT_TRUE(manager.reload());
    EXPECT_EQ(manager.weight(AssessmentArea::Etch, "copper", "other"), 41);
    EXPECT_THAT(manager.document()->toString(), AllOf(Holds("<!-- kept by hand -->"), Holds("Prüfung")));

    ASSERT_TRUE(manager.saveAs(test::scratchPath("copy.xmlz")));
    // After saveAs the folder is that of the new file.
    QString folder;
    manager.folderOfFile(folder);
    EXPECT_EQ(folder + "/copy.xmlz", test::scratchPath("copy.xmlz"));
}

TEST_F(AreaFile, EachStepOfASaveThatFailsLeavesTheFormerFileAndABackup)
{
    ASSERT_TRUE(load(definitions));
    const QByteArray former = test::readFile(path);
    test::writeFile(path + ".bak", "older");
    manager.document()->documentElement().appendChild(manager.document()->createComment("new"));
    host::resetSeam();
    // This save succeeds and serves to record which host functions a save calls. Its XML is the
    // measure for the saves below that succeed in spite of a failure.
    ASSERT_TRUE(manager.save());
    const QStringList steps = host::calledFunctions();
    QByteArray savedXml;
    ASSERT_TRUE(aafile::read(path, &savedXml));
    // With an empty list the loop would pass without testing anything.
    ASSERT_GE(steps.size(), 3);

    for (const QString& step : steps) {
        SCOPED_TRACE(step.toStdString());
        // Both files are set back because a save that succeeded in the round before has replaced
        // them.
        test::writeFile(path, former);
        test::writeFile(path + ".bak", "older");
        host::failOnce(step, QOR_ERR_WRITE);
        const bool done = manager.save();
        // The arranged failure must have been used up, or this round tested an ordinary save.
        EXPECT_FALSE(host::failurePending());
        if (done) {
            EXPECT_EQ(test::readFile(path + ".bak"), former);
            QByteArray xml;
            EXPECT_TRUE(aafile::read(path, &xml));
            // The XML is compared and not the bytes, since a save whose compression failed leaves
            // a file of other content on disk that still reads the same.
            EXPECT_EQ(xml, savedXml);
        } else {
            EXPECT_EQ(test::readFile(path), former);
            EXPECT_EQ(test::readFile(path + ".bak"), "older");
        }
    }
}

TEST_F(AreaFile, ASaveRemovesWhatAKilledSaveOfItLeftAndNothingOfTheUsers)
{
    ASSERT_TRUE(load(definitions));
    const QDir folder = QFileInfo(path).dir();
    // Leftovers have a leading dot, the name of the target, ".ovx-saving-" and six more
    // characters. The names of the user miss this pattern by one detail each, such as five
    // characters, a further suffix, another file or no dot, and must survive.
    const QStringList left{".aaOvx.xmlz.ovx-saving-Hq3xZ0", ".aaOvx.xmlz.bak.ovx-saving-e7Tk2w"};
    // The user's own, some of them named as copies of the file that other programs leave.
    const QStringList users{"aaOvx.xmlz.backup",
                            "aaOvx.xmlz.Friday",
                            "aaOvx.xmlz.Hq3xZ0",
                            "aaOvx.xmlz.bak.2",
                            ".aaOvx.xmlz.ovx-saving-Hq3xZ",
                            ".aaOvx.xmlz.ovx-saving-Hq3xZ0.txt",
                            ".other.xmlz.ovx-saving-Hq3xZ0",
                            "aaOvx.xmlz.ovx-saving-Hq3xZ0"};
    for (const QString& name : left + users)
        test::writeFile(folder.filePath(name), test::readFile(path));
    ASSERT_TRUE(manager.save());
    QStringList expected = users + QStringList{"aaOvx.xmlz", "aaOvx.xmlz.bak"};
    expected.sort();
    // Without the Hidden filter the names with a leading dot would not be listed on Unix, and
    // leftovers would go unnoticed.
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

TEST_F(AreaFile, FailedSaveLeavesTheFileUnderItsOwnName)
{
    ASSERT_TRUE(load(definitions));
    const QByteArray former = test::readFile(path);
    const std::pair<std::function<void()>, QString> cases[] = {
        {[] { host::failOnce("qor__crypt_encrypt_buffer", QOR_ERR_ENCRYPTION); }, "encryption failed. Error 100012."},
        {[] { host::failOnce("qor__fs_copy_file", QOR_ERR_WRITE); }, "cannot be renamed to " + path + ".bak."},
        {[&] { test::writeFile(path + ".bak/inside", ""); },
         "Backup file " + path + ".bak is not a regular file and was left as it is."},
    };
    for (const auto& [sabotage, message] : cases) {
        sabotage();
        EXPECT_FALSE(manager.save());
        EXPECT_THAT(test::log(), Holds(message));
        EXPECT_EQ(test::readFile(path), former);
        // Folders are not listed, so the .bak folder of the last case does not disturb this, but a
        // backup file left by a failed save would.
        EXPECT_THAT(QFileInfo(path).dir().entryList(QDir::Files), ElementsAre("aaOvx.xmlz"));
    }
    // The path leads through a regular file, so no folder can be made there. The manager must then
    // keep its former path, or the next save would go to a place that does not exist.
    EXPECT_FALSE(manager.saveAs(path + "/below/a/file"));
    EXPECT_EQ(manager.filePath(), path);
}

} // namespace
