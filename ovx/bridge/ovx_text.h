#pragma once

#include <QIcon>
#include <QString>

namespace ovx {

/// The texts of one source unit, in the user's language:
///
///     constexpr ovx::Texts translated{"ovx_hist"};
///     label->setText(translated(39, "Number"));
struct Texts {
    const char* context;

    QString operator()(int id, const char* english) const;
    /// The untranslated key, for host functions that translate by themselves.
    QByteArray key(int id, const char* english) const;
};

/// Translates the texts of forms, whose comment reads "context:id". A text without one stays as it is.
QString formText(const char* english, const char* comment);

/// The path of a picture among the module's resources.
QString resourcePath(const QString& name);
QIcon icon(const QString& name);

} // namespace ovx
