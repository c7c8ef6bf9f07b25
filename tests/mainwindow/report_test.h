/*
 * Works the window's own widgets to file results in a step's report, and reads the report back to
 * check it. Filing goes through the tree selection, the two issue fields and an action, in that
 * order. Reading back goes through the window's report items and the tags on the results.
 */
#pragma once

#include "host/src/lowlevel/failure.h"
#include "ovx/browser/ovx_ovxdb.h"
#include "ovx/data/ovx_reportitems.h"
#include "ovx/data/ovx_resviewproxy.h"
#include "tests/mainwindow/window_test.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QTreeView>

/// A test of the step's report, as a user fills it.
struct ReportTest : WindowTest {
    void setIssue(const QString& text, const QString& severity = "Critical") const
    {
        find<QComboBox>("issueComboBox").setEditText(text);
        find<QComboBox>("issueSeverityComboBox").setCurrentText(severity);
    }

    // The action takes what is selected and typed at that moment, so the click and the issue come
    // before it.
    void reportGroup(const QModelIndex& node, const QString& issue, const QString& severity = "Critical") const
    {
        clickRow(node);
        setIssue(issue, severity);
        trigger("actionAdd_to_Report");
    }

    /// A category of the Etch tab with results on several layers.
    QModelIndex category() const { return row("Via to copper"); }

    /// Opens a category into its layers, and answers the first.
    QModelIndex firstLayerOf(const QString& categoryName) const
    {
        clickRow(categoryName);
        trigger("actionToggle_feature_classification");
        // The row is looked up after the toggle, since an index taken before it may not survive
        // the change of the tree.
        return treeModel().index(0, 0, row(categoryName));
    }

    /// Reports that category, and answers the number of its results.
    int openAndReportCategory(const QString& issue = "Too narrow")
    {
        openOnCategory();
        reportGroup(category(), issue);
        return resultCount(category());
    }

    // The cast is unchecked and relies on the tree being shown through this proxy.
    const ResViewProxyModel& treeModel() const { return *static_cast<ResViewProxyModel*>(tree().model()); }
    int resultCount(const QModelIndex& node) const { return treeModel().leafCount(node); }

    QList<RepItem*> items(const QString& tag = report::measurementTag) const
    {
        return window().report()->itemsByTag(tag);
    }

    QStringList issues() const
    {
        // Gives texts such as "A bar/Medium" in the order of the report, leaving out levels of
        // other types.
        QStringList names;
        for (const RepItem* level : items(report::levelTag)) {
            if (level->attribute("type") == "Issue")
                names << level->attribute("name") + '/' + level->attribute("Issue-Severity");
        }
        return names;
    }

    void expectReported(int count) const
    {
        // The report and the tags are counted separately, so the two cannot drift apart unnoticed.
        EXPECT_EQ(items().size(), count);
        EXPECT_EQ(tagged(MEAS_TAG_REPORTED), count);
    }

    QString reportFile() const { return sampleJob.step().folder + "/ovx_report.xml"; }
};
