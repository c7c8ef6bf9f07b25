#pragma once

#include <QMap>
#include <QString>

class QIODevice;

/// The texts that explain result categories to the user, by action and category.
class CategoryDescriptions {
public:
    struct Entry {
        QString category; ///< as the file names it, which is also the name of its picture
        QString text;     ///< empty when the category is not described
    };

    /// Adds the lines "action.category = text" that follow the file's version line. Other lines are skipped.
    void read(QIODevice& file, bool latin1);
    /// A category whose name holds a "*" also finds an entry whose own name, taken as a pattern, matches it.
    Entry find(const QString& action, const QString& category) const;

private:
    QMap<QString, QMap<QString, QString>> mTexts;
};
