// The report as the rows of a table, for the HTML writer.

#include "host/iol.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"
#include "host/vwr.h"

#include <QIODevice>

#include <unordered_map>

namespace {

constexpr auto pictureFolder = "ovx_report_pictures";

/// The HTML of a stored text, as iol__html_text gives it. Most texts hold no marked character, and are done on their
/// bytes.
void appendHtml(QByteArray& out, QByteArrayView stored)
{
    if (stored.contains(QByteArrayView("\xef\xbf\xbd"))) {
        out += iol__html_text(RepAttributes::decoded(stored)).toUtf8();
        return;
    }
    for (qsizetype i = 0; i < stored.size(); ++i) {
        switch (const char c = stored[i]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\r':
            if (i + 1 < stored.size() && stored[i + 1] == '\n')
                ++i;
            out += "<br>";
            break;
        case '\n':
            out += "<br>";
            break;
        default:
            out += c;
        }
    }
}

class FlatTextWriter {
public:
    FlatTextWriter(const QString& dir, QIODevice& file, const QStringList& columns)
        : mDir(dir)
        , mFile(file)
        , mColumns(columns)
    {
    }

    /// The cells are those that the items above have filled.
    int write(const RepItem& item, QByteArrayList cells)
    {
        HOST_TRY(fill(item, cells));
        if (item.data()->tag() == "Measurement") {
            mLine = cells.join('\t') + '\n';
            if (mFile.write(mLine) != mLine.size())
                return host::fail(QOR_ERR_WRITE, "Cannot write the rows of the report: " + host::writeFailure(mFile));
        }
        for (const auto& child : item.children())
            HOST_TRY(write(*child, cells));
        return 0;
    }

private:
    int fill(const RepItem& item, QByteArrayList& cells)
    {
        int status = 0;
        item.data()->attributes()->forEach([&](QByteArrayView name, QByteArrayView stored) {
            const bool isLevelType = name == "type";
            const qsizetype column = isLevelType ? mColumns.indexOf(RepAttributes::decoded(stored)) : columnOf(name);
            if (column < 0 || status != 0)
                return;
            QByteArray& cell = cells[column];
            cell.clear();
            if (name == "Image" || name == "Overview")
                status = savePicture(stored, cell);
            else if (isLevelType)
                cell = iol__html_text(item.attribute("name")).toUtf8();
            else
                appendHtml(cell, stored);
        });
        return status;
    }

    /// Names are shared by all items, so their texts stay where they are.
    qsizetype columnOf(QByteArrayView name)
    {
        auto found = mColumnOfName.find(name.data());
        if (found == mColumnOfName.end())
            found = mColumnOfName.emplace(name.data(), mColumns.indexOf(QString::fromUtf8(name))).first;
        return found->second;
    }

    /// A picture is stored in Base64, which has no marked characters.
    int savePicture(QByteArrayView base64, QByteArray& cell)
    {
        if (base64.isEmpty())
            return 0;
        const QString name = QString("%1/%2.jpg").arg(pictureFolder).arg(++mPictures);
        cell = QString("<img src = \"%1\">").arg(name).toUtf8();
        return host::writeFile(mDir + '/' + name, QByteArray::fromBase64(base64.toByteArray()));
    }

    const QString mDir;
    QIODevice& mFile;
    const QStringList mColumns;
    std::unordered_map<const char*, qsizetype> mColumnOfName;
    int mPictures = 0;
    QByteArray mLine;
};

} // namespace

QString iol__html_text(const QString& text)
{
    QString html = text.toHtmlEscaped().replace("\r\n", "\n").replace('\r', '\n');
    html.replace('\n', "<br>").replace('\t', "&#9;");
    for (QChar& c : html) {
        if (c < ' ')
            c = QChar::ReplacementCharacter;
    }
    return html;
}

int RepModel::saveReportInFlatText(const QString& dir, QIODevice& file, const QStringList& columns) const
{
    HOST_SEAM();
    // Anyone may have put a link in the folder, to where the user would not want anything deleted or written.
    const host::LinkFreeFolder linkFree(dir);
    // Pictures of an earlier report, perhaps of another board, must not travel with this one.
    HOST_TRY(qor__fs_deldir(dir + '/' + pictureFolder));
    return columns.isEmpty() ? 0 : FlatTextWriter(dir, file, columns).write(*mMain, QByteArrayList(columns.size()));
}
