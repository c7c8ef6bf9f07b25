#pragma once

#include <QWidget>

#include <memory>

class ERFData;
class ERFRangeHeaderView;
class ErfParamTableModel;
class ErfRangeTableModel;
class ErfVarTableModel;
class QSortFilterProxyModel;
namespace Ui {
class ERFViewer;
}

/// An action's rule model on three tabs: parameters, variables, ranges. An edited parameter changes only the copy
/// shown here; keeping it is up to whoever listens to paramValueChanged.
class ERFViewer : public QWidget {
    Q_OBJECT

public:
    /// For a viewer that belongs to no step. It shows lengths in mil.
    static constexpr int noStep = -1;

    explicit ERFViewer(QWidget* parent = nullptr);
    ~ERFViewer() override;

    /// When the model cannot be read, the user is told why, the viewer is left empty and OVX_ERR_POINTER is thrown.
    void load(int stepId, int chkId, int actId, const QString& erfName);
    /// Ranges may depend on parameters. This reads them again, and leaves the parameters to the user who edits them.
    void reloadRanges(int stepId, int chkId, int actId, const QString& erfName);
    /// Takes a value that is still being typed.
    void finishEditing();
    void clear();

signals:
    void paramValueChanged(const QString& name, const QString& value);

private:
    void initParamsView();
    void initVarsView();
    void initRangesView();
    void fillRanges(ERFData& erfData);
    void selectionChanged(int col, const QString& regex);

    std::unique_ptr<Ui::ERFViewer> ui;
    std::unique_ptr<ERFData> mErfData;
    std::unique_ptr<ERFData> mReloadedErfData; ///< holds the ranges on display after reloadRanges
    ErfParamTableModel* mParamModel;
    ErfVarTableModel* mVarModel;
    ErfRangeTableModel* mRangeModel;
    QSortFilterProxyModel* mRangeProxy = nullptr;
    ERFRangeHeaderView* mRangeHeader = nullptr;
};
