// The report as the rows of a table, for the HTML writer.

#include "host/iol.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"
#include "host/vwr.h"

#include <QIODevice>

#include <unordered_map>

namespace {

constexpr auto pictureFolder = "ovx_report_pictures";

class FlatTextWriter {
public:
    FlatTextWriter(const QString& dir, QIODevice& file, const QStringList& columns)
        : mDir(dir)
        , mFile(file)
        , mColumns(columns)
    {
    }

    /// The cells are those that the items above have filled.
    int write(const RepItem& item, QStringList cells)
    {
        HOST_TRY(fill(item, cells));
        if (item.data()->tag() == "Measurement") {
            const QByteArray line = cells.join('\t').toUtf8() + '\n';
            if (mFile.write(line) != line.size())
                return host::fail(QOR_ERR_WRITE, "Cannot write the rows of the report: " + mFile.errorString());
        }
        for (const auto& child : item.children())
            HOST_TRY(write(*child, cells));
        return 0;
    }

private:
    int fill(const RepItem& item, QStringList& cells)
    {
        int status = 0;
        item.data()->attributes()->forEach([&](QByteArrayView name, QByteArrayView stored) {
            const bool isLevelType = name == "type";
            const qsizetype column = isLevelType ? mColumns.indexOf(RepAttributes::decoded(stored)) : columnOf(name);
            if (column < 0 || status != 0)
                return;
            const QString value = RepAttributes::decoded(stored);
            if (name == "Image" || name == "Overview")
                status = savePicture(value, cells[column]);
            else
                cells[column] = iol__html_text(isLevelType ? item.attribute("name") : value);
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

    int savePicture(const QString& base64, QString& cell)
    {
        cell.clear();
        if (base64.isEmpty())
            return 0;
        const QString name = QString("%1/%2.jpg").arg(pictureFolder).arg(++mPictures);
        cell = QString("<img src = \"%1\">").arg(name);
        return host::writeFile(mDir + '/' + name, QByteArray::fromBase64(base64.toLatin1()));
    }

    const QString mDir;
    QIODevice& mFile;
    const QStringList mColumns;
    std::unordered_map<const char*, qsizetype> mColumnOfName;
    int mPictures = 0;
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
    // Pictures of an earlier report, perhaps of another board, must not travel with this one.
    HOST_TRY(qor__fs_deldir(dir + '/' + pictureFolder));
    return columns.isEmpty() ? 0 : FlatTextWriter(dir, file, columns).write(*mMain, QStringList(columns.size()));
}
