/*
 * Builds the lookup keys of translated texts, fetches the texts from the host, and gives pictures
 * their resource path.
 */
#include "ovx/bridge/ovx_text.h"

#include "host/qor.h"

namespace ovx {

QByteArray Texts::key(int id, const char* english) const
{
    // With the context "ovx_hist", key(39, "Number") gives
    // "@$@#ovx_hist@$@#GENERAL@$@#39@$@#Number".
    return QByteArray("@$@#") + context + "@$@#GENERAL@$@#" + QByteArray::number(id) + "@$@#" + english;
}

QString Texts::operator()(int id, const char* english) const
{
    return QString::fromUtf8(qor__nls_nlst(key(id, english).constData()));
}

QString formText(const char* english, const char* comment)
{
    const QList<QByteArray> parts = QByteArray(comment).split(':');
    if (parts.size() != 2)
        return QString::fromUtf8(english);
    // The context points into parts, which outlives the call.
    return Texts{parts[0].constData()}(parts[1].toInt(), english);
}

QString resourcePath(const QString& name)
{
    return ":/resview/Resources/" + name;
}

QIcon icon(const QString& name)
{
    return QIcon(QPixmap(resourcePath(name)));
}

} // namespace ovx
