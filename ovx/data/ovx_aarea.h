#pragma once

#include "ovx/data/ovx_aaaction.h"

#include <QMetaType>

#include <memory>
#include <unordered_map>

/// One field of manufacturing risk, with the actions whose results count towards it.
class AssessmentArea {
public:
    enum AssessmentAreaType : int {
        Undefined = -1,
        Etch = 0,
        Solder = 1,
        Mechanical = 2,
        ComponentPlacement = 3,
        Quality = 4,
        ProcessSetup = 5,
        Handling = 6,
        LayerCompare = 7,
        Netlist = 8,
        Basic = 9,
    };

    explicit AssessmentArea(AssessmentAreaType type);

    /// In the user's language.
    static QString displayName(AssessmentAreaType type);
    /// The area's element in the area file; empty for a type that has none.
    static QString elementName(AssessmentAreaType type);

    AssessmentAreaType type() const { return mType; }
    bool isEmpty() const { return mActions.empty(); }
    void clear() { mActions.clear(); }
    /// Logs what is wrong when it answers false. The actions read until then stay.
    bool read(const QDomNode& areaElement);

    bool contains(const QString& action, const QString& category) const;
    int weight(const QString& action, const QString& category) const;

private:
    template <class Action>
    bool readActions(const QDomElement& area, const QString& tag, const char* kind);

    AssessmentAreaType mType;
    int mLine = -1;
    std::unordered_map<QString, std::unique_ptr<AssessmentAreaAction>> mActions;
};

Q_DECLARE_METATYPE(AssessmentArea::AssessmentAreaType)
