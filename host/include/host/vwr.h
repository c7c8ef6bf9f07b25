#pragma once

// The host's viewer library: access to a step, and the report model.

#include "host/dml.h"

#include <QPair>

/// What a window may ask about its step.
class DataManager {
public:
    explicit DataManager(DID stepId)
        : mStepId(stepId)
    {
    }
    virtual ~DataManager() = default;

    DID getStepID() const { return mStepId; }
    int jobAndStepNames(QString& job, QString& step) const;
    /// Whether the editor offers the menu entry of that number.
    bool isActionActiveByGraphicEditorMenuID(int menuId) const;

private:
    DID mStepId;
};

/// The host's own viewer window on a step; *viewerNum is -1 when there is none.
int vwr__proxy_stpid2vwr_num(DID stpid, int* viewerNum);
int vwr__proxy_close_vwr(int viewerNum);

/// Named texts, in the order in which they were first set.
class RepAttributes {
public:
    using Attribute = QPair<QString, QString>;

    /// Empty when there is no such attribute.
    QString attrValueByName(const QString& name) const;
    void set(const QString& name, const QString& value);
    const QList<Attribute>& all() const { return mAttributes; }

private:
    QList<Attribute> mAttributes;
};

/// The content of one report item.
class RepItemData {
public:
    /// An empty attribute name makes data without attributes.
    RepItemData(const QString& tag, const QString& attribute, const QString& value);

    const QString& tag() const { return mTag; }
    void addAttribute(const QString& name, const QString& value) { mAttributes.set(name, value); }
    const RepAttributes* attributes() const { return &mAttributes; }

private:
    QString mTag;
    RepAttributes mAttributes;
};
