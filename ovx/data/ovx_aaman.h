#pragma once

#include "ovx/data/ovx_aarea.h"

#include <QDomDocument>
#include <QStringList>

#include <vector>

/// The assessment-area definitions of the area file: which category belongs to which area, and what it weighs.
/// All windows share instance(). Nothing here throws; what fails is logged and answers false.
class AaManager {
public:
    using AreaType = AssessmentArea::AssessmentAreaType;
    static constexpr const char* fileName = "aaOvx.xmlz";

    AaManager();
    static AaManager* instance();

    bool load(const QString& path);
    /// After a failure the definitions are those read up to it.
    bool reload();
    /// Writes document(), and keeps the file it replaces as "<path>.bak". The path always holds a whole file.
    /// A document without areas is never written: no one could read it.
    bool saveAs(const QString& path);
    bool save() { return saveAs(mFilePath); }

    QStringList* excludedChecklists() { return &mExcludedChecklists; }
    /// The parsed file, comments included. Edits reach the lookups once they are saved and reloaded.
    QDomDocument* document() { return &mDocument; }
    /// Whether the document has the one place for the areas that a reading needs.
    bool documentHasAreas() const;
    const QString& filePath() const { return mFilePath; }
    /// Empty while no file was loaded.
    void folderOfFile(QString& folder) const;

    /// The first area that has the category, or Undefined.
    AreaType areaTypeOfAction(const QString& action, const QString& categoryKey) const;
    bool areaContains(AreaType type, const QString& action, const QString& categoryKey) const;
    /// -1 when the area does not have the category. Everything weighs 50 in the Undefined area.
    int weight(AreaType type, const QString& action, const QString& categoryKey) const;
    bool isAreaEmpty(AreaType type) const;

    /// The part of a category's key between ":" and ";".
    static QString categoryFromKey(const QString& key);
    /// Logs the text. Answers false, for the caller to pass on.
    static bool reportError(const QString& text);

private:
    const AssessmentArea* area(AreaType type) const;
    void readRoot();
    bool readAreas();
    bool readExcludedChecklists();

    std::vector<AssessmentArea> mAreas; ///< by type
    QStringList mExcludedChecklists;
    QString mFilePath;
    QDomDocument mDocument;
};
