// A catalogue is UTF-8 text. Each line holds three fields separated by tabs: "context:id" (or "host" for the host's
// own texts), the English text and its translation, with \n for a line break. Other lines are passed over.

#include "host/qor.h"
#include "host/src/lowlevel/environment.h"
#include "host/src/lowlevel/files.h"

#include <QDir>
#include <QMap>
#include <QSet>

#include <optional>

namespace {

using Source = QPair<QByteArray, QByteArray>; // "context:id" and the English text
using Catalogue = QMap<Source, QByteArray>;

std::optional<Catalogue> loadedCatalogue;

const Catalogue& catalogue()
{
    if (loadedCatalogue)
        return *loadedCatalogue;
    loadedCatalogue.emplace();
    const QString name = host::setting("catalogue");
    QByteArray content;
    if (!name.isEmpty() && host::readFile(QDir(host::homeFolder()).filePath(name), &content) == 0) {
        for (QByteArray& line : content.replace('\r', "").split('\n')) {
            const QList<QByteArray> fields = line.replace("\\n", "\n").split('\t');
            if (fields.size() == 3)
                loadedCatalogue->insert({fields[0], fields[1]}, fields[2]);
        }
    }
    return *loadedCatalogue;
}

/// A copy of the text that lasts as long as the process.
const char* kept(const QByteArray& text)
{
    static QSet<QByteArray> texts;
    return texts.insert(text)->constData();
}

const char* translate(const Source& source)
{
    return kept(catalogue().value(source, source.second));
}

} // namespace

void host::reloadCatalogue()
{
    loadedCatalogue.reset();
}

const char* qor__nls_nlst(const char* key)
{
    const QString mark = "@$@#";
    const QStringList fields = QString::fromUtf8(key).split(mark);
    if (fields.size() < 5 || !fields[0].isEmpty())
        return kept(key);
    return translate({(fields[1] + ':' + fields[3]).toUtf8(), fields.sliced(4).join(mark).toUtf8()});
}

const char* qor__nls_nlst_lumeq(const char* english)
{
    return translate({"host", english});
}

const char* qor__nls_native2eng(const char* translated)
{
    return kept(catalogue().key(translated, {{}, translated}).second);
}

const char* qor__nls_categories_desc_path(bool* latin1)
{
    *latin1 = false;
    return kept((qor__pendry_get_epath() + "/descriptions.txt").toUtf8());
}
