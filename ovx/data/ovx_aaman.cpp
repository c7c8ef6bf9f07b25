/*
 * Parses the area file into a DOM document, fills one AssessmentArea per type from it and answers
 * lookups by action and category key. A reload decodes, parses, settles the root element, then
 * reads the areas and the excluded checklists. Lookups use the filled areas, while saving writes
 * the document, so the two can differ between an edit and the next reload.
 */
#include "ovx/data/ovx_aaman.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_aafile.h"
#include "ovx/data/ovx_aaxml.h"

#include <QFileInfo>

AaManager::AaManager()
{
    mAreas.reserve(AssessmentArea::Basic + 1);
    // Etch is 0 and the types run on without gaps, so an area's position equals its type. The
    // lookup in area() depends on that.
    for (int type = AssessmentArea::Etch; type <= AssessmentArea::Basic; ++type)
        mAreas.emplace_back(AreaType(type));
}

AaManager* AaManager::instance()
{
    static AaManager manager;
    return &manager;
}

bool AaManager::reportError(const QString& text)
{
    ovx::log("INTERNAL", text);
    return false;
}

bool AaManager::load(const QString& path)
{
    mFilePath = path;
    return reload();
}

bool AaManager::reload()
{
    QByteArray xml;
    // A file that cannot be read or decoded leaves the document, areas and exclusions as they
    // were.
    if (!aafile::read(mFilePath, &xml))
        return reportError(QString("The assessment areas cannot be read from %1.").arg(mFilePath));

    QString problem;
    int line = 0;
    const bool wellFormed = mDocument.setContent(xml, /*namespaceProcessing=*/true, &problem, &line);
    if (!wellFormed)
        reportError(QString("Cannot parse %1 at line %2. %3").arg(mFilePath, QString::number(line), problem));
    // The parser keeps what came before an error, and those definitions are better than none.
    readRoot();
    // wellFormed is tested last, so that the usable part of a broken file is taken over although
    // the answer is false.
    return readAreas() && readExcludedChecklists() && wellFormed;
}

void AaManager::readRoot()
{
    const QDomElement oldRoot = mDocument.documentElement();
    if (oldRoot.tagName() == aaxml::root)
        return;
    QDomElement root = mDocument.createElement(aaxml::root);
    // A document holds a single root element, so the old one is taken out first and then hung
    // below the new root.
    if (!oldRoot.isNull())
        root.appendChild(mDocument.removeChild(oldRoot));
    mDocument.appendChild(root);
}

bool AaManager::readAreas()
{
    const QList<QDomElement> holders = aaxml::elementsBelow(mDocument, aaxml::assessmentAreas);
    if (holders.size() != 1)
        return false;
    // Clearing them all first means that a failure midway leaves the later areas empty, not filled
    // from the previous file.
    for (AssessmentArea& area : mAreas)
        area.clear();
    for (AssessmentArea& area : mAreas) {
        const QString tag = AssessmentArea::elementName(area.type());
        // Basic is not read from the file and so stays empty after the clearing.
        if (area.type() != AssessmentArea::Basic && !area.read(holders.first().firstChildElement(tag)))
            return reportError(QString("Missing assessment area %1 definition.").arg(tag));
    }
    return true;
}

bool AaManager::readExcludedChecklists()
{
    mExcludedChecklists.clear();
    const QList<QDomElement> holders = aaxml::elementsBelow(mDocument, aaxml::excludedChecklists);
    // If there is no holder, an empty one is added, which the next save writes. The list was made
    // before that, so value(0) is null and the loop below does nothing.
    if (holders.size() != 1)
        mDocument.documentElement().appendChild(mDocument.createElement(aaxml::excludedChecklists));
    for (const QDomElement& checklist : aaxml::elementsBelow(holders.value(0), aaxml::checklist)) {
        if (!checklist.hasAttribute(aaxml::name))
            return reportError(QString("Illegal excluded checklist name at line %1.").arg(checklist.lineNumber()));
        mExcludedChecklists.append(checklist.attribute(aaxml::name));
    }
    return true;
}

bool AaManager::documentHasAreas() const
{
    return aaxml::elementsBelow(mDocument, aaxml::assessmentAreas).size() == 1;
}

bool AaManager::saveAs(const QString& path)
{
    if (!documentHasAreas())
        return reportError(QString("There are no assessment areas to write into %1.").arg(path));
    if (!aafile::write(path, mDocument.toByteArray(/*indent=*/1)))
        return false;
    // Set only after a successful write, so that after a failure save() still goes to the former
    // file.
    mFilePath = path;
    return true;
}

void AaManager::folderOfFile(QString& folder) const
{
    folder = mFilePath.isEmpty() ? QString() : QFileInfo(mFilePath).absolutePath();
}

const AssessmentArea* AaManager::area(AreaType type) const
{
    return type >= 0 && type < std::ssize(mAreas) ? &mAreas[type] : nullptr;
}

AaManager::AreaType AaManager::areaTypeOfAction(const QString& action, const QString& categoryKey) const
{
    const QString category = categoryFromKey(categoryKey);
    for (const AssessmentArea& area : mAreas) {
        if (area.contains(action, category))
            return area.type();
    }
    return AssessmentArea::Undefined;
}

bool AaManager::areaContains(AreaType type, const QString& action, const QString& categoryKey) const
{
    return area(type) && area(type)->contains(action, categoryFromKey(categoryKey));
}

int AaManager::weight(AreaType type, const QString& action, const QString& categoryKey) const
{
    // Must come before the lookup, since area() gives null for Undefined, which is -1.
    if (type == AssessmentArea::Undefined)
        return AssessmentAreaAction::defaultWeight;
    return area(type) ? area(type)->weight(action, categoryFromKey(categoryKey)) : AssessmentAreaAction::notWeighted;
}

bool AaManager::isAreaEmpty(AreaType type) const
{
    return area(type) && area(type)->isEmpty();
}

QString AaManager::categoryFromKey(const QString& key)
{
    // "1:abc;2" gives start 2 and end 5, hence "abc". Without a colon start is 0, and without a
    // semicolon after it the rest of the key is taken, so "abc" stays "abc".
    const qsizetype start = key.indexOf(u':') + 1;
    const qsizetype end = key.indexOf(u';');
    return end > 0 && end >= start ? key.mid(start, end - start) : key.mid(start);
}
