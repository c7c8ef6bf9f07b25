#pragma once

// The host's editor library: a step's editor, and the board view that shows it inside a window of the module.
// Board coordinates are internal units, y upwards. Functions that return an int return a status unless they say
// otherwise.

#include "host/dml.h"

#include <QColor>
#include <QImage>
#include <QMetaType>
#include <QPoint>
#include <QVariant>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

class QWidget;

// Records

struct limits_struc {
    int xmin = 0;
    int ymin = 0;
    int xmax = 0;
    int ymax = 0;
};

/// The key of one result. It stays the same across runs, saving and reopening. meas_ind is not used and always -1.
struct meas_index_struc {
    DID chkid = -1;
    int action_ind = -1;
    int category_ind = -1;
    int meas_ind = -1;
    int layer_ind = -1;
    int meas_layer_ind = -1;

    bool operator==(const meas_index_struc&) const = default;
};

/// One of the two things that a result was measured on. Names that do not apply are empty.
/// The texts are the host's, and stay at their address for as long as the step is open.
struct sres_meas_feature_info_struc {
    bool present = false;
    QStringView name; ///< the padstack
    QStringView net;
    QStringView refdes;
    QStringView package;
    QStringView part_number;
    QStringView comp_type;
};

enum meas_tag_enum { MEAS_TAG_VIEWED = 1, MEAS_TAG_TO_BE_FIXED = 2, MEAS_TAG_REPORTED = 4, MEAS_TAG_IGNORED = 8 };
enum meas_element_enum { MEAS_ELEMENT_NONE = 0, MEAS_ELEMENT_NET = 1, MEAS_ELEMENT_PART = 2, MEAS_ELEMENT_CHANGES = 3 };
enum meas_netlist_enum { MEAS_NETLIST_SHORT = 0, MEAS_NETLIST_BROKEN = 1, MEAS_NETLIST_PLAIN = 2 };

/// What differs on one element between two revisions.
struct meas_changes_struc {
    QStringList added;
    QStringList deleted;
    QList<std::array<QString, 3>> modified; ///< attribute, old value, new value
};

struct meas_element_struc {
    QString name;
    meas_element_enum kind = MEAS_ELEMENT_NONE;
    QString text; ///< the net's name or the part number
    QString mpn;  ///< the manufacturer's part number
    meas_changes_struc changes;
};

struct meas_netlist_struc {
    meas_netlist_enum kind = MEAS_NETLIST_PLAIN;
    QList<int> cad_nets; ///< indexes into the CAD netlist
    QList<int> cur_nets; ///< indexes into the current netlist
    QString text;
};

/// One result in words.
struct meas_text_info_struc {
    QString layer;
    QString value;
    QString checklist;
    QString action;
    QString model;
    QString range;
    int severity = 0;
    int tags = 0; ///< meas_tag_enum bits
    int num_elements = 0;
    std::array<meas_element_struc, 2> elements;
    meas_netlist_struc netlist;
};

struct categoryInfo {
    QString key; ///< holds the category's identifier between ":" and ";"
    QString name;
};

enum layer_type_enum {
    LAYER_TYPE_COPPER = 0x1,
    LAYER_TYPE_MASK = 0x2,
    LAYER_TYPE_PASTE = 0x4,
    LAYER_TYPE_SILK = 0x8,
    LAYER_TYPE_DRILL = 0x10,
    LAYER_TYPE_DOCUMENT = 0x200,
    LAYER_TYPE_COMPONENT = 0x1000,
};
enum layer_subtype_enum { LAYER_SUBTYPE_NONE = 0, LAYER_SUBTYPE_WIRE_BOND = 0x40 };
enum layer_side_enum { LAYER_SIDE_NONE = 0, LAYER_SIDE_TOP = 1, LAYER_SIDE_BOTTOM = 2 };

struct layerInfo {
    DID id = -1;
    DID referenceId = -1; ///< the same layer of the reference revision
    QString name;
    int type = 0;
    int subType = LAYER_SUBTYPE_NONE;
    int side = LAYER_SIDE_NONE;
    bool defective = false;
    QColor colour; ///< pale, to stand behind the name
};

struct ordered_meas_collection_struc;

// Rule models, as EBoardView::readErfData hands them over. Lengths are in the units asked for.

class ERFDataType {
public:
    enum DataType { Set = 0, Integer = 1, Real = 2, Text = 3, Choice = 4, EditableChoice = 5 };

    DataType getType() const { return type; }
    QStringList getPossibleValues() const { return possibleValues; }
    int getMinimum() const { return int(minimum); }
    int getMaximum() const { return int(maximum); }
    double getDoubleMinimum() const { return minimum; }
    double getDoubleMaximum() const { return maximum; }

    DataType type = Text;
    QStringList possibleValues;
    double minimum = 0;
    double maximum = 0;
};

class ERFParam {
public:
    QString getName() const { return name; }
    QString getText() const { return text; }
    /// The model's value.
    QString getValue() const { return value; }
    /// The action's value. Setting it changes only this object.
    QString getCurrentValue() const { return currentValue; }
    void setCurrentValue(const QString& newValue) { currentValue = newValue; }
    const ERFDataType* getType() const { return &type; }

    QString name;
    QString text;
    QString value;
    QString currentValue;
    ERFDataType type;
};

class ERFVar {
public:
    QString getName() const { return name; }
    QString getValue() const { return value; }

    QString name;
    QString value;
};

class ERFRange {
public:
    enum RangeType { AllRed = 0, AllYellow = 1, AllGreen = 2, AllBlue = 3, Increasing = 4, Decreasing = 5, Blank = 7 };

    QString getCategory() const { return category; }
    QString getName() const { return name; }
    QString getArea() const { return area; }
    QString getClass1() const { return class1; }
    QString getClass2() const { return class2; }
    QString getSides() const { return sides; }
    QString getRangeDescription() const { return description; }
    RangeType getType() const { return type; }

    QString category;
    QString name;
    QString area;
    QString class1;
    QString class2;
    QString sides;
    QString description;
    RangeType type = Blank;
};

/// Owns its parameters, variables and ranges.
class ERFData {
public:
    QList<ERFParam*> getParams() { return addresses(params); }
    QList<ERFVar*> getVars() { return addresses(vars); }
    QList<ERFRange*> getRanges() { return addresses(ranges); }

    std::vector<ERFParam> params;
    std::vector<ERFVar> vars;
    std::vector<ERFRange> ranges;

private:
    template <class T>
    static QList<T*> addresses(std::vector<T>& items)
    {
        QList<T*> list;
        for (T& item : items)
            list << &item;
        return list;
    }
};

// The board view

/// The window in which a board view lives. An exception out of a callback is logged and goes no further.
class IBoardViewUser {
public:
    /// The layers now displayed, with their colours.
    virtual void updateLayers(const lyr_disp_info_struc* lyrs_info, int num_lyrs) = 0;
    /// The board layers whose net layer is now displayed.
    virtual void updateNetlistLayers(const lyr_disp_info_struc* lyrs_info, int num_lyrs) = 0;
    virtual void showMeasurementInfo(const meas_text_info_struc* record) = 0;
    virtual void showStatusMessage(const QString& text) = 0;
    /// The layers that a shown result may switch off. The array comes from qor__mem_calloc; the host frees it.
    virtual void getUnlockedLayers(int** lyrids_p, int* num_lyrs_p) = 0;
    virtual void areaFilterSelected(int x1, int y1, int x2, int y2) = 0;
    virtual void enableMPNPkg(bool enabled) = 0;
    virtual void clearNetHighlights() = 0;
    virtual QString title() = 0;
    virtual void loadChecklistResults(int checklistId, QString name, int count) = 0;

protected:
    ~IBoardViewUser() = default;
};

/// Draws a step and its results into two widgets of the module, and answers for the results and their tags.
/// A stale or invalid key gives a neutral answer and changes nothing.
class EBoardView {
public:
    using Keys = QList<meas_index_struc*>;

    enum ZoomMode { AutoZoom = 0, PanOnly = 1, NoZoom = 3, Redisplay = 4 };
    enum MouseState {
        ZoomArea = 0,
        Select = 2,
        AreaFilter = 8,
        SelectRectangle = 9,
        SelectConnected = 10,
        SelectCadNet = 11,
        MeasureContours = 13,
        MeasurePoints = 14,
        MeasureNets = 15,
        MeasureAnnularRing = 16,
    };
    enum EDASyncMode { SyncOff = -1, SyncManual = 0, SyncAutomatic = 1 };
    enum ViewMode { NoViewMode = -1, NormalView = 0, ReducedView = 1, ResultsOnlyView = 2 };
    enum RunChecklistMode { RunOnBoard = 0, RunOnArea = 1, RunOnProfile = 2 };
    enum PanDirection { PanUp = 0, PanDown = 1, PanRight = 2, PanLeft = 3 };
    using SnapCallback = int (*)(DID stpid, int kind, int snapType);

    /// The step must have an editor. The view adds a child of its own to the layout of each widget.
    EBoardView(QWidget* boardWidget, QWidget* navigatorFrame, DID stepId, MouseState state, IBoardViewUser* user);
    ~EBoardView();

    DID getStepID() const;
    DID getJobID() const;
    int getEdtNum() const;

    // Life cycle

    /// Changes between begin and end are drawn once. The pairs nest.
    void begin();
    void end();
    void show();
    void setUpdatesEnabled(bool enabled);
    /// Tells the view that the editor goes away with the window.
    void setDeadEdt(bool dead);
    /// After this the view draws nothing and calls its user no more.
    void deactivate();

    // Reading results

    int getActionCategories(const QString& checklist, int actionIndex, QString& actionText,
                            QList<categoryInfo>& categories, int* numMeas);
    /// The results of an action by category and layer. The collection is null for an action that does not exist.
    void setupOrderedMeasCollection(DID chkId, int actionIndex, ordered_meas_collection_struc** collection);
    /// The collection's next result; false when none is left.
    bool getMeasInfo(ordered_meas_collection_struc* collection, int* categoryIndex, DID* layerId, QString& layerName,
                     int* layerIndex, int* measLayerIndex, int* severity, bool* viewed, bool* reported,
                     sres_meas_feature_info_struc* feature1, sres_meas_feature_info_struc* feature2);
    void deleteOrderedMeasCollection(ordered_meas_collection_struc* collection);

    /// False for a key that is invalid, and for a result that the last run did not find.
    bool hasMeas(const meas_index_struc* key) const;
    /// Takes constant time and allocates nothing. The two feature records may be null.
    void getMeasFilterInfo(const meas_index_struc* key, QPoint& location, bool* viewed, bool* toBeFixed, bool* ignored,
                           bool* reported, bool* solved, bool* old, sres_meas_feature_info_struc* feature1,
                           sres_meas_feature_info_struc* feature2) const;
    double getMeasValue(const meas_index_struc* key) const;
    void getMeasSeverityAndLayerId(const meas_index_struc* key, int* severity, DID* layerId) const;
    void getOneMeasInfo(const meas_index_struc* key, meas_text_info_struc* record, QString& locationX,
                        QString& locationY) const;
    void getCategoryRange(DID chkId, int actionIndex, int categoryIndex, qor_units_enum units, QString& range) const;
    void getModelName(DID chkId, int actionIndex, QString& model) const;
    void getSeverityColors(DID chkId, int actionIndex, QList<QColor>* colors) const;
    void getRangeType(DID chkId, int actionIndex, int categoryIndex, erf_range_type_enum* type) const;
    /// The direction is 1 when small values are worst and -1 when large ones are.
    void getMeasurementHistogramInfo(const Keys& results, QList<double>& values, qor_units_enum* units, QString& title,
                                     QList<int>& thresholds, int* direction, QList<QColor>& colours) const;

    // Tags. They are kept with the job. A setter for one result answers whether the tag changed.

    void getMeasTags(const meas_index_struc* key, bool* viewed, bool* toBeFixed, bool* ignored) const;
    bool setViewedTag(const meas_index_struc* key, bool on);
    bool setToBeFixedTag(const meas_index_struc* key, bool on);
    bool setIgnoredTag(const meas_index_struc* key, bool on);
    bool setReportedTag(const meas_index_struc* key, bool on);

    // Showing results. The view copies the keys.

    /// Marks the result, displays its layers and calls IBoardViewUser::showMeasurementInfo.
    void displayOneMeasurment(const meas_index_struc* key, ZoomMode zoomMode, bool keepShowAll);
    void showAllMeas(const Keys& results);
    void clearShowAll();
    /// Removes the mark of the result in hand, and those of showAllMeas when asked.
    void clearBoard(bool showAllToo);
    void setDistributionInfo(const Keys& results);
    /// The navigator shows where the distribution's results lie, or else the layer of the result in hand.
    void setDistributionMode(bool distribution, bool userSwitch);
    void clearFilterArea();

    // Layers

    int getLayers(DID stepId, QList<layerInfo>& layers) const;
    void getDisplayedLayerList(QList<DID>& layerIds) const;
    void toggleLayerDisplayed(DID layerId);
    void getWorkLayer(DID* layerId) const;
    void setWorkLayer(DID layerId);
    void getSnapLayer(DID* layerId) const;

    // Moving and picking

    void zoom(double factor);
    void zoomHome();
    void zoomByProfile();
    void pan(PanDirection direction, double percent);
    bool displayedArea(limits_struc* area) const;
    void setMouseState(MouseState state);
    /// -1 clears the selection of every layer.
    void clearSelection(DID layerId);
    void toggleUnits(qor_units_enum* units);

    // Pictures

    void setShowSharelistSquare(bool show);
    /// The part of the board widget that a report picture takes, in its pixels.
    void getSharelistSquare(int* x, int* y, int* width, int* height) const;
    /// The whole board with the components of each side, whatever is displayed.
    void addCompLayerImages(QWidget* boardWidget, QImage& top, QImage& bottom) const;

    // Popups. Each create call answers the page number of the popup, which the matching call below shows.

    void createViewerPageNum(QWidget* window, const QString& owner, int* page);
    void createFeatureInfoPopup(int parentPage, const QString& owner, int* page);
    void createComponentInfoPopup(int parentPage, const QString& owner, int* page);
    void createFeatureFilterPopup(int parentPage, const QString& owner, int* page, int* secondPage);
    void createComponentOptionsPopup(int parentPage);
    void createSnapPopup(int parentPage, const QString& owner, int* page, SnapCallback callback);
    /// Gives back the window's page and those of its popups; -1 stands for none.
    void restoreFeaturePopupPages(int viewerPage, std::initializer_list<int> popupPages);
    void featureInfo();
    void featureFind();
    void openComponentOptionsDialog();
    void displaySnap();
    void openDTM();
    void toggleMPNPkg();

    // Other programs

    int getEDASyncMode(EDASyncMode* mode) const;
    void setEDASyncMode(EDASyncMode mode);
    bool EDASynchronize();
    void openSharelistItem(const meas_index_struc* key);

    /// Reads a rule model of an action, with the action's own parameter values. The caller owns *data.
    static int readErfData(DID chkId, int actionIndex, const QString& erfName, ERFData** data, qor_units_enum units);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

Q_DECLARE_METATYPE(EBoardView::ZoomMode)
Q_DECLARE_METATYPE(EBoardView::MouseState)
Q_DECLARE_METATYPE(EBoardView::EDASyncMode)
Q_DECLARE_METATYPE(EBoardView::ViewMode)
Q_DECLARE_METATYPE(EBoardView::RunChecklistMode)

// A step's editor, known by its number

int edt__gpage_set_open_ovx_cb(int (*callback)(DID stpid, int* ovxNum, bool modal, int viewMode, bool silent,
                                               const char* tabName));
int edt__data_set_close_ovx_cb(int (*callback)(DID stpid));

/// *edtNum is -1 when the step has no editor.
int edt__data_stpid2edt_num(DID stpid, int* edtNum);
int edt__data_get_units(int edtNum, qor_units_enum* units);
int edt__data_is_opaque_mode(int edtNum, bool* opaque);
int edt__data_close(int edtNum);

/// Creates the step's editor, with its page hidden or shown.
int edt__gpage_show_stp(DID stpid, bool hidden, int* edtNum);
int edt__gpage_show(int edtNum);
int edt__gpage_hide(int edtNum);
int edt__gpage_get_page_num(int edtNum, int* page);

/// Only one board view can draw a step. When access is refused, the message says why.
int edt__gdisp_try_get_main_da_access(int edtNum, bool* granted, QString* message);
int edt__gdisp_set_hidden_mode(int edtNum, bool hidden);
/// Whether the marks of results are drawn.
int edt__gdisp_set_ov_display_mode(int edtNum, bool on);
/// Whether the filter area is drawn.
int edt__gdisp_set_ov_draw_area_filter(int edtNum, bool on);
int edt__gdisp_refresh_all(int edtNum);
int edt__gdisp_zoom_area(int edtNum, const limits_struc* area);
int edt__gdisp_zoom_home(int edtNum);
int edt__gdi_mouse_state(int edtNum, int state);

int edt__bviewi_init_zoom(int edtNum);
int edt__bviewi_set_curr_rlmid(int edtNum, DID rlmId);
int edt__bviewi_reset_curr_rlmid(int edtNum);
int edt__bviewi_undisplay_ref_lyrs(int edtNum);
/// Forgets the zoom factor that shown results have settled on.
void edt__cres_reset_adaptive_zoom_session();
/// Adds the checklists that the editor always has. This host has none.
int edt__chk_create_predefined(int edtNum);

// Nets on the board. An editor has two sets of highlights, 0 and 1, each in the colour of a display plane.

enum edt_net_kind_enum { EDT_NET_KIND_CAD = 1, EDT_NET_KIND_CURRENT = 2 };
enum edt_highlight_enum { EDT_HIGHLIGHT_SHAPES = 0, EDT_HIGHLIGHT_POINTS = 1 };
inline constexpr std::array<int, 2> EDT_HIGHLIGHT_PLANES{5, 8};
using edt_side_counts = std::array<int, DML_NET_SIDE_COUNT>;

/// Brings a net into view, and counts its points by side.
int edt__bviewi_display_net_points_shapes(int edtNum, int kind, int netNumber, edt_side_counts* counts,
                                          EBoardView::ZoomMode zoomMode);
int edt__gdisp_fhl_add_ext(int edtNum, const dml_feature_struc& feature, int set);
int edt__gdisp_np_hl_add_ext(int edtNum, const dml_feature_struc& feature, int set);
int edt__gdisp_fhl_del_ext(int edtNum, int set);
/// By how many pixels the highlights stand out on each side of their features.
int edt__bviewi_set_hl_width_mode(int edtNum, int set, edt_highlight_enum what, int pixels);

/// *lyrid is -1 when the step has no layer of that name.
int edt__lyr_name2id(int edtNum, const QString& name, DID* lyrid);
/// The place of a board layer or net layer among the displayed ones; -1 when it is not displayed.
int edt__lyr_id2disp(int edtNum, DID lyrid, int* displayNumber);
int edt__bviewi_set_lyr_displayed(int edtNum, DID lyrid, bool displayed);

// A net layer is a scratch layer that is drawn over the highlights in the colour of its board layer.

/// *netLyrid is -1 for a component layer.
int edt__bviewi_get_net_lyrid(int edtNum, DID lyrid, DID* netLyrid);
int edt__gdisp_net_lyr_add(DID netLyrid, const dml_feature_struc& feature);
/// Displays the net layer or, when it is displayed, takes it off the board.
int edt__gdisp_net_lyr_refresh(int edtNum, DID netLyrid);
int edt__gdisp_net_lyr_clear(int edtNum, DID netLyrid);
int edt__bviewi_clear_all_net_layers(int edtNum);
/// Has the board view call IBoardViewUser::updateNetlistLayers.
int edt__bviewi_refresh_user_layers(int edtNum);

// Named editor commands

enum edt_param_enum { EDT_PARAM_INT = 0, EDT_PARAM_OPTION = 4, EDT_PARAM_TEXT = 5 };

struct edt_param_struc {
    const char* name;
    edt_param_enum type;
    QVariant value;
};

/// Keeps the parameters for the next execution of the command in that editor.
int edt__comm_name_set_params(int edtNum, const char* command, std::initializer_list<edt_param_struc> parameters);
int edt__comm_name_exec(int edtNum, const char* command);
