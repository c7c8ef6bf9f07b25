#pragma once

#include <QDomElement>
#include <QMap>

#include <optional>

/// Category names and patterns with their weights. Letter case does not count.
class CategoryWeights {
public:
    void insert(const QString& name, int weight);
    /// The weight of the equal name, or else of the first name with a "*" that matches.
    std::optional<int> find(const QString& category) const;

private:
    QMap<QString, int> mWeights;
    bool mHasWildcard = false;
};

/// Says which categories of one host action belong to an assessment area, and what they weigh.
class AssessmentAreaAction {
public:
    enum Kind { Regular = 0, Partial = 1 };
    static constexpr int defaultWeight = 50;
    /// The weight of a category that does not belong to the area.
    static constexpr int notWeighted = -1;

    virtual ~AssessmentAreaAction() = default;

    /// Logs what is wrong when it answers false.
    virtual bool read(const QDomNode& element) = 0;
    virtual bool includesCategory(const QString& category) const = 0;
    virtual int categoryWeight(const QString& category) const = 0;

    Kind kind() const { return mKind; }
    const QString& name() const { return mName; }
    int weight() const { return mWeight; }
    int line() const { return mLine; }

protected:
    explicit AssessmentAreaAction(Kind kind)
        : mKind(kind)
    {
    }

    bool readAttributes(const QDomElement& element);
    /// Reads the weighted categories of every group below the action. groupLabel names a group in messages.
    bool readGroups(const QDomElement& element, const QString& groupTag, const QString& groupLabel,
                    CategoryWeights& weights) const;

private:
    bool readWeight(const QDomElement& element, const QString& label, int& weight) const;

    Kind mKind;
    QString mName;
    int mWeight = defaultWeight;
    int mLine = -1;
};

/// Has every category but the excluded ones.
class AssessmentAreaRegularAction : public AssessmentAreaAction {
public:
    AssessmentAreaRegularAction()
        : AssessmentAreaAction(Regular)
    {
    }

    bool read(const QDomNode& element) override;
    bool includesCategory(const QString& category) const override;
    int categoryWeight(const QString& category) const override;

private:
    CategoryWeights mExcludedCategories;
    CategoryWeights mCategoryWeights;
};

/// Has only the listed categories.
class AssessmentAreaPartialAction : public AssessmentAreaAction {
public:
    AssessmentAreaPartialAction()
        : AssessmentAreaAction(Partial)
    {
    }

    bool read(const QDomNode& element) override;
    bool includesCategory(const QString& category) const override;
    int categoryWeight(const QString& category) const override;

private:
    CategoryWeights mCategoryWeights;
};
